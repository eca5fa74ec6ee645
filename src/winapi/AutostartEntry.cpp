/*
 * Turns a Run-key value into an autostart desktop entry. entryFile maps the value name to a file,
 * and entryText builds the entry text with the name escaped by escapeString and the command by
 * execArgument. writeEntry stores the text through a temporary file in the same folder and renames
 * it over the target, returning Windows error codes.
 */
#include "winapi/AutostartEntry.h"

#include "winapi/XdgFolders.h"
#include "winapi/cp1252.h"
#include "winapi/winerror.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The escapes of a desktop-entry string value.
std::string escapeString(std::string_view text)
{
    std::string out;
    for (const char ch : text) {
        switch (ch) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += ch;
        }
    }
    // A leading space would be taken as part of the separator.
    if (!out.empty() && out.front() == ' ') {
        out.replace(0, 1, "\\s");
    }
    return out;
}

// The program path as one Exec argument: quoted when it holds a reserved character, "%" doubled as field codes
// demand; the string escapes are applied after the quoting, as readers undo them first.
std::string execArgument(std::string_view path)
{
    constexpr std::string_view Reserved = " \t\n\"'\\><~|&;$*?#()`";
    constexpr std::string_view EscapedInQuotes = "\"`$\\";
    // Quoting is all or nothing: /usr/bin/app is written bare, while "/opt/my app" is written with
    // its quotes.
    const bool quote = path.find_first_of(Reserved) != std::string_view::npos;
    std::string argument = quote ? "\"" : "";
    for (const char ch : path) {
        if (ch == '%') {
            argument += "%%";
            continue;
        }
        // Inside quotes only the quote, backquote, dollar and backslash get a backslash, so /x$y
        // becomes "/x\$y" before escapeString doubles that backslash.
        if (quote && EscapedInQuotes.find(ch) != std::string_view::npos) {
            argument += '\\';
        }
        argument += ch;
    }
    if (quote) {
        argument += '"';
    }
    return escapeString(argument);
}

bool writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        // A write cut short by a signal is retried, and a short write resumes where it stopped;
        // writing 0 bytes counts as failure, so the loop cannot spin.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string entryFile(std::string_view valueName)
{
    std::string name = cp1252::toUtf8(valueName);
    for (char& ch : name) {
        // Replacing "/" keeps the entry file directly inside the autostart folder.
        if (ch == '/') {
            ch = '_';
        }
    }
    return xdg::configHome() + "/autostart/" + name + ".desktop";
}

std::string entryText(std::string_view valueName, std::string_view command)
{
    std::string text = "[Desktop Entry]\nType=Application\nName=" + escapeString(cp1252::toUtf8(valueName)) + "\n";
    text += "Exec=" + execArgument(cp1252::toUtf8(command)) + "\n";
    // An empty command still gets an empty Exec line.
    if (command.empty()) {
        text += "Hidden=true\n";
    }
    return text;
}

} // namespace

namespace autostart {

int32_t writeEntry(std::string_view valueName, std::string_view command)
{
    const std::string file = entryFile(valueName);
    if (!xdg::makeFolders(file.substr(0, file.rfind('/')), 0700)) {
        return fromErrno(errno, ERROR_WRITE_FAULT);
    }
    // The temporary file sits beside the target, so the rename stays on one file system.
    std::string temporary = file.substr(0, file.rfind('/') + 1) + ".autostart-XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        return fromErrno(errno, ERROR_WRITE_FAULT);
    }
    // mkstemp makes the file readable by its owner only, so fchmod widens it to 0644, and fsync
    // puts the bytes on disk before the rename publishes them.
    const bool written = ::fchmod(fd, 0644) == 0 && writeAll(fd, entryText(valueName, command)) && ::fsync(fd) == 0;
    // errno is saved before close can overwrite it; if the write succeeded but close fails,
    // close's errno is reported.
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return fromErrno(written ? errno : writeError, ERROR_WRITE_FAULT);
    }
    // A failed rename leaves any existing entry untouched and removes only the temporary file.
    if (std::rename(temporary.c_str(), file.c_str()) != 0) {
        const int renameError = errno;
        ::unlink(temporary.c_str());
        return fromErrno(renameError, ERROR_WRITE_FAULT);
    }
    return ERROR_SUCCESS;
}

} // namespace autostart
