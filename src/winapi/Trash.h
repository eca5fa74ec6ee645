#pragma once
// Moving a file to the recycle bin (SHFileOperationA with FO_DELETE and FOF_ALLOWUNDO): the freedesktop Trash,
// through GIO, loaded when first needed.

#include <string>

// Moves a file or folder (a UTF-8 path) to the user's Trash without asking; false when it stayed where it was,
// for example on a mount that has no Trash.
bool moveToTrash(const std::string& path);
