#pragma once
// The user's home and XDG folders as the Windows stand-ins need them, without Qt, and folder creation with a
// given mode.

#include <string>
#include <sys/types.h>

namespace xdg {

// $HOME, else the home folder of the user database.
std::string homeDir();
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
std::string configHome();
// Creates the folder and any missing folder above it with the given mode; errno tells why it failed.
bool makeFolders(const std::string& path, mode_t mode);

} // namespace xdg
