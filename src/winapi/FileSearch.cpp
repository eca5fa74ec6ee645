/*
 * Finds directory entries for a Windows-style pattern. findFiles splits the pattern at the last
 * "/" and looks a wildcard-free last part up directly; otherwise it reads the folder, converts
 * each UTF-8 name to code page text and tests it with matchesWildcard. Each match becomes a
 * FileEntry through describe and is appended to the caller's vector, which is never cleared.
 */
#include "winapi/FileSearch.h"

#include "winapi/cp1252.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

bool hasWildcard(std::string_view name)
{
    return name.find_first_of("*?") != std::string_view::npos;
}

// Describes an existing entry by what it leads to; a link to nothing is an entry of no kind.
FileEntry describe(int folder, const std::string& path, std::string name)
{
    FileEntry entry;
    struct stat info
    {};
    if (fstatat(folder, path.c_str(), &info, 0) == 0) {
        entry.folder = S_ISDIR(info.st_mode);
        entry.normal = S_ISREG(info.st_mode) && !name.starts_with('.');
        entry.size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    }
    entry.name = std::move(name);
    return entry;
}

} // namespace

// Hand-written rather than fnmatch(3): that follows the process's locale, and the names here are code page bytes.
bool matchesWildcard(std::string_view pattern, std::string_view name)
{
    // Greedy matching that remembers the last "*": on a mismatch that star takes one more name
    // byte and matching resumes after it. For "a*c" on "abc", "c" fails against "b", so resume
    // moves to 2 and "c" then matches.
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::string_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "ab*" accepts "ab".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

bool findFiles(std::string_view pattern, std::vector<FileEntry>& found)
{
    const std::size_t slash = pattern.rfind('/');
    const std::string_view lastPart = slash == std::string_view::npos ? pattern : pattern.substr(slash + 1);
    if (!hasWildcard(lastPart)) {
        const std::string path = cp1252::toUtf8(pattern);
        struct stat info
        {};
        // lstat, so a link to nothing still counts as found; describe then reports it with no
        // kind.
        if (!path.empty() && lstat(path.c_str(), &info) == 0) {
            found.push_back(describe(AT_FDCWD, path, std::string(lastPart)));
        }
        return true;
    }
    // "*.*" is every name, also one without a dot.
    const std::string_view namePattern = lastPart == "*.*" ? std::string_view("*") : lastPart;
    const std::string folder = slash == std::string_view::npos ? "." : cp1252::toUtf8(pattern.substr(0, slash + 1));
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
    if (dir == nullptr) {
        return errno == ENOENT || errno == ENOTDIR;
    }
    // readdir returns null both at the end and on error; only errno, cleared before each call,
    // tells the two apart.
    errno = 0;
    while (const dirent* item = readdir(dir.get())) {
        const std::string_view utf8Name = item->d_name;
        std::string name = cp1252::fromUtf8(utf8Name);
        // Dot entries are skipped by their file system name, while the pattern is tested on the
        // converted name.
        if (utf8Name != "." && utf8Name != ".." && matchesWildcard(namePattern, name)) {
            found.push_back(describe(dirfd(dir.get()), item->d_name, std::move(name)));
        }
        errno = 0;
    }
    return errno == 0;
}
