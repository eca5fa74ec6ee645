/*
 * Implements the exported file functions on Linux paths, taking every name as a Windows-1252 BSTR.
 * Pattern checks (fio_Count, fio_Exist, fio_Size and the existence tests of the others) pass the
 * Windows-1252 text straight to findFiles. Calls that touch a file directly first convert the name
 * to UTF-8 through systemPath or cp1252::toUtf8. Copying and comparing go to filecopy, and
 * fio_Backup shifts the numbered generations before it copies.
 */
#include "varnok/Argument.h"
#include "varnok/FileCopy.h"
#include "varnok/varnok.h"
#include "winapi/FileSearch.h"
#include "winapi/FolderDialog.h"
#include "winapi/Trash.h"
#include "winapi/cp1252.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A name as the file system knows it: the caller's Windows-1252 text in UTF-8.
std::string systemPath(BSTR* name)
{
    return cp1252::toUtf8(Argument(name).text());
}

// Whether any entry, of any kind, matches a Windows-1252 name or pattern.
bool exists(const std::string& ansiPattern)
{
    std::vector<FileEntry> found;
    // An empty pattern is false before any search, and a folder that cannot be read counts as no
    // match.
    return !ansiPattern.empty() && findFiles(ansiPattern, found) && !found.empty();
}

bool entryExists(const std::string& path)
{
    struct stat info
    {};
    // lstat does not follow a final symbolic link, so a link whose target is gone still counts as
    // present.
    return lstat(path.c_str(), &info) == 0;
}

// Backup generation g of a base name: at least three digits, zero-padded.
std::string generationName(const std::string& base, int32_t generation)
{
    char number[16];
    // Generation 7 gives base + "007" and generation 1234 gives base + "1234"; the 16-byte buffer
    // fits any int32_t.
    std::snprintf(number, sizeof number, "%03d", generation);
    return base + number;
}

// Renames like MoveFileA: an existing target is never replaced.
bool moveFile(const std::string& from, const std::string& to)
{
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

} // namespace

VARNOK_EXPORT int32_t fio_Count(BSTR* pattern)
{
    std::string text = Argument(pattern).text();
    if (text.ends_with('/')) {
        text += '*';
    }
    std::vector<FileEntry> found;
    if (!findFiles(text, found)) {
        return -1;
    }
    return static_cast<int32_t>(std::count_if(found.begin(), found.end(), [](const FileEntry& e) { return e.normal; }));
}

VARNOK_EXPORT int32_t fio_Exist(BSTR* name)
{
    return exists(Argument(name).text()) ? 1 : 0;
}

VARNOK_EXPORT double fio_Size(BSTR* name)
{
    std::vector<FileEntry> found;
    const std::string text = Argument(name).text();
    // An empty name, an unreadable folder and no match all give -1, which keeps an existing empty
    // file (0) apart from a missing one.
    if (text.empty() || !findFiles(text, found) || found.empty()) {
        return -1;
    }
    uint64_t total = 0;
    for (const FileEntry& entry : found) {
        total += entry.size;
    }
    return static_cast<double>(total);
}

VARNOK_EXPORT int32_t fio_ToRecycleBin(BSTR* name)
{
    const std::string path = systemPath(name);
    // Success needs moveToTrash to report true and the path to be gone afterwards; an empty name
    // never reaches moveToTrash.
    return !path.empty() && moveToTrash(path) && !entryExists(path) ? 1 : 0;
}

VARNOK_EXPORT BSTR fio_GetFolder(int32_t ownerWindow, BSTR* title)
{
    const std::optional<std::string> folder =
        browseForFolder(static_cast<uint32_t>(ownerWindow), cp1252::toUtf8(Argument(title).text()));
    // The UTF-8 folder goes back to Windows-1252 before "/" is added; a cancelled dialog gives an
    // empty string with no slash.
    return newString(folder ? cp1252::fromUtf8(*folder) + '/' : std::string());
}

VARNOK_EXPORT void fio_SplitFSpec(BSTR* fileName, BSTR* drive, BSTR* path, BSTR* name, BSTR* extension)
{
    std::string rest = Argument(fileName).bytes();
    std::string folder;
    if (const std::size_t slash = rest.rfind('/'); slash != std::string::npos) {
        folder = rest.substr(0, slash + 1);
        rest.erase(0, slash + 1);
    }
    std::string ext;
    // The extension is cut after the last dot of the name part only: "/a.d/b.tar.gz" gives path
    // "/a.d/", name "b.tar" and extension "gz", and a name with no dot gets an empty extension.
    if (const std::size_t dot = rest.rfind('.'); dot != std::string::npos) {
        ext = rest.substr(dot + 1);
        rest.erase(dot);
    }
    Argument(drive).replace("");
    Argument(path).replace(folder);
    Argument(name).replace(rest);
    Argument(extension).replace(ext);
}

VARNOK_EXPORT int32_t FIO_COPY(BSTR* source, BSTR* destination, int32_t append)
{
    const Argument from(source);
    if (!exists(from.text())) {
        return 0;
    }
    return filecopy::copyFile(cp1252::toUtf8(from.text()), systemPath(destination), append != 0) ? 1 : 0;
}

VARNOK_EXPORT int32_t fio_Compare(BSTR* first, BSTR* second)
{
    const Argument a(first);
    const Argument b(second);
    if (!exists(a.text()) || !exists(b.text())) {
        return 0;
    }
    return filecopy::sameContent(cp1252::toUtf8(a.text()), cp1252::toUtf8(b.text())) ? 1 : 0;
}

VARNOK_EXPORT int32_t fio_Backup(BSTR* file, BSTR* base, int32_t generations)
{
    const Argument original(file);
    if (!exists(original.text()) || generations <= 0) {
        return 0;
    }
    const std::string basePath = systemPath(base);
    const std::string oldest = generationName(basePath, generations);
    // The oldest generation goes first, so the renames below always find their target free; a
    // failed unlink stops before any rename.
    if (entryExists(oldest) && unlink(oldest.c_str()) != 0) {
        return 0;
    }
    // Counting down keeps each target free: with 3 generations, 002 becomes 003 and then 001
    // becomes 002, which leaves 001 for the copy.
    for (int32_t generation = generations - 1; generation >= 1; --generation) {
        const std::string older = generationName(basePath, generation);
        if (entryExists(older) && !moveFile(older, generationName(basePath, generation + 1))) {
            return 0;
        }
    }
    return filecopy::copyFile(cp1252::toUtf8(original.text()), generationName(basePath, 1), false) ? 1 : 0;
}
