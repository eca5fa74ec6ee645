#pragma once
// The user's documents folder the XDG way, standing in for the "Personal" shell folder.

#include <string>

namespace xdg {

// XDG_DOCUMENTS_DIR of $XDG_CONFIG_HOME/user-dirs.dirs with $HOME expanded, else $HOME/Documents (UTF-8).
// The folder is created when missing: the shell folder it stands in for always exists, a fresh account's
// documents folder not always.
std::string documentsDir();

} // namespace xdg
