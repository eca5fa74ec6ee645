#pragma once
// The folder browser (SHBrowseForFolderA): the desktop's own dialog tool, kdialog under KDE and zenity elsewhere,
// each tried in turn, so the library needs no user-interface toolkit of its own.

#include <cstdint>
#include <optional>
#include <string>

// Asks the user for a folder, the dialog attached to the given X window when it is not 0. The chosen folder's UTF-8
// path; nothing when the user cancelled, no dialog tool could be started, or the choice is not a folder.
std::optional<std::string> browseForFolder(uint32_t ownerWindow, const std::string& title);
