#include "winapi/DocumentsFolder.h"

#include "winapi/XdgFolders.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <string_view>

namespace {

// The folder of one line XDG_DOCUMENTS_DIR="$HOME/..." or ="/...", as xdg-user-dirs writes it; other forms
// (relative paths, unquoted values) are not valid there and are skipped.
std::optional<std::string> documentsEntry(std::string_view line)
{
    constexpr std::string_view Prefix = "XDG_DOCUMENTS_DIR=\"";
    line.remove_prefix(std::min(line.find_first_not_of(" \t"), line.size()));
    if (!line.starts_with(Prefix)) {
        return std::nullopt;
    }
    line.remove_prefix(Prefix.size());
    std::string path;
    if (line.starts_with("$HOME")) {
        path = xdg::homeDir();
        line.remove_prefix(5);
    } else if (!line.starts_with("/")) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') {
            return path;
        }
        if (line[i] == '\\' && i + 1 < line.size()) {
            ++i;
        }
        path += line[i];
    }
    return std::nullopt;
}

} // namespace

namespace xdg {

std::string documentsDir()
{
    std::ifstream dirs(configHome() + "/user-dirs.dirs");
    std::optional<std::string> found;
    for (std::string line; std::getline(dirs, line);) {
        // The last assignment wins, as when the shell reads the file.
        if (auto entry = documentsEntry(line)) {
            found = std::move(entry);
        }
    }
    std::string folder = found.value_or(homeDir() + "/Documents");
    // A folder that cannot be made is reported by whoever uses it.
    makeFolders(folder, 0755);
    return folder;
}

} // namespace xdg
