/*
 * Moves a file to the user's trash through GIO, reporting success as a bool.
 */
#include "platform/winapi/Trash.h"

#include <gio/gio.h>

bool moveToTrash(const std::string& path)
{
    GFile* file = g_file_new_for_path(path.c_str());
    const bool trashed = g_file_trash(file, nullptr, nullptr) != FALSE;
    g_object_unref(file);
    return trashed;
}
