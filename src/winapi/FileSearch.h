#pragma once
// The directory search of the Windows file functions (FindFirstFileA and FindNextFileA) on Linux paths: "/"
// separates folders, the last part of a pattern may hold the wildcards "*" and "?" ("*.*" is every name), and
// names and patterns are Windows-1252 text, converted to UTF-8 for the file system.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct FileEntry
{
    std::string name;
    bool folder = false;
    // A regular file (a link to one counts) whose name does not start with a dot.
    bool normal = false;
    // Regular files only; folders and other entries count 0.
    uint64_t size = 0;
};

// Whether a name matches a Windows wildcard pattern, byte for byte.
bool matchesWildcard(std::string_view pattern, std::string_view name);

// Adds the entries matching a pattern to found. A name without wildcards is looked up directly; a pattern ending in
// "/" names the folder itself. A missing folder matches nothing; false when a folder could not be read.
bool findFiles(std::string_view pattern, std::vector<FileEntry>& found);
