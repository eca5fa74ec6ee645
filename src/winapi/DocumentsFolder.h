#pragma once
// The user's documents folder the XDG way, standing in for the "Personal" shell folder.

#include <string>
#include <vector>

namespace xdg {

// The key under HKEY_CURRENT_USER whose value "Personal" names the documents folder.
inline const std::vector<std::string> ShellFoldersKey = {"Software",       "Microsoft", "Windows",
                                                         "CurrentVersion", "Explorer",  "Shell Folders"};

// XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs with $HOME expanded, else $HOME/Documents (UTF-8).
// The folder is created when missing: the shell folder it stands in for always exists, a fresh account's
// documents folder not always.
std::string documentsDir();

} // namespace xdg
