#pragma once
// The Linux side of the Windows Run key: a desktop entry in $XDG_CONFIG_HOME/autostart, so a program registered
// there really starts when the user logs on.

#include <cstdint>
#include <string>
#include <string_view>

namespace autostart {

// The entry file of a Run value: "/" in the name, impossible in a file name, becomes "_".
std::string entryFile(std::string_view valueName);
// Writes the entry atomically (temporary file, then rename). Name and command are Windows-1252 bytes; the command
// is one program path. An empty command writes the entry with Hidden=true. Returns a Windows error code.
int32_t writeEntry(std::string_view valueName, std::string_view command);

// The desktop-entry text of one entry, in UTF-8.
std::string entryText(std::string_view valueName, std::string_view command);

} // namespace autostart
