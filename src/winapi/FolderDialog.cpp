/*
 * Shows a folder chooser by running an external dialog program and reading the path it prints.
 * browseForFolder picks the tool order from the desktop, dialogCommand builds each argument list,
 * and runForOutput spawns the tool with its output on a pipe and waits for it to end. Only a tool
 * that cannot be found moves the search on to the next one. Any other outcome ends the search, and
 * the printed path is kept only after exit code 0 and when it names an existing folder.
 */
#include "winapi/FolderDialog.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Run
{
    ToolMissing,
    Failed,
    Succeeded
};

std::vector<std::string> dialogCommand(std::string_view tool, uint32_t ownerWindow, const std::string& title)
{
    const std::string owner = std::to_string(ownerWindow);
    if (tool == "kdialog") {
        std::vector<std::string> command = {"kdialog", "--title", title, "--getexistingdirectory", "."};
        // The owner's X window id is passed in decimal, for example 44040197 for window 0x2A00005.
        if (ownerWindow != 0) {
            command.insert(command.end(), {"--attach", owner});
        }
        return command;
    }
    std::vector<std::string> command = {"zenity", "--file-selection", "--directory", "--title=" + title};
    if (ownerWindow != 0) {
        command.push_back("--attach=" + owner);
    }
    return command;
}

std::string readAll(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        // Reads until end of file and retries after a signal; any other read error ends with what
        // was read so far.
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            text.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0 || errno != EINTR) {
            return text;
        }
    }
}

// Runs a command without a shell, its input and error output on /dev/null, and collects what it prints; it
// succeeds when the command ends with exit code 0.
Run runForOutput(const std::vector<std::string>& command, std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& part : command) {
        argv.push_back(const_cast<char*>(part.c_str()));
    }
    argv.push_back(nullptr);
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return Run::Failed;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once: while that end stays open, the pipe never reaches
    // end of file and readAll would wait forever.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        // posix_spawnp returns the error number itself; ENOENT means the tool was not found.
        return spawned == ENOENT ? Run::ToolMissing : Run::Failed;
    }
    output = readAll(pipeEnds[0]);
    close(pipeEnds[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A tool ended by a signal counts as failed, like a nonzero exit.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Run::Succeeded : Run::Failed;
}

bool underKde()
{
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    return desktop != nullptr && std::string_view(desktop).find("KDE") != std::string_view::npos;
}

bool isFolder(const std::string& path)
{
    struct stat info
    {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

std::optional<std::string> browseForFolder(uint32_t ownerWindow, const std::string& title)
{
    const bool kde = underKde();
    for (const std::string_view tool : {kde ? "kdialog" : "zenity", kde ? "zenity" : "kdialog"}) {
        std::string chosen;
        const Run run = runForOutput(dialogCommand(tool, ownerWindow, title), chosen);
        if (run == Run::ToolMissing) {
            continue;
        }
        // One trailing newline is dropped before the path is checked.
        if (chosen.ends_with('\n')) {
            chosen.pop_back();
        }
        return run == Run::Succeeded && isFolder(chosen) ? std::optional(chosen) : std::nullopt;
    }
    return std::nullopt;
}
