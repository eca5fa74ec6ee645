#pragma once
// The Linux side of the Windows Run key: a desktop entry in $XDG_CONFIG_HOME/autostart, so a program registered
// there really starts when the user logs on.

#include <cstdint>
#include <string_view>

namespace autostart {

// Writes $XDG_CONFIG_HOME/autostart/NAME.desktop atomically (temporary file, then rename); a "/" in the name
// becomes "_" in the file name. Name and command are Windows-1252 bytes, the command one program path; an empty
// command writes the entry with Hidden=true. Returns a Windows error code.
int32_t writeEntry(std::string_view valueName, std::string_view command);

} // namespace autostart
