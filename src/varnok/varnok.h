#pragma once
// The helper library's exported functions, under their plain C names.
//
// Calling convention: x86-64 Linux has one C calling convention, so every export uses it; VARNOK_EXPORT marks each
// one and stands where the Windows build of the library used stdcall.
// Strings: every string is a BSTR of Windows-1252 bytes (a 4-byte byte count before the first byte, two NUL bytes
// after the last; malloc/free underneath, see winapi/bstr.h). A string argument is the address of a BSTR
// variable that the caller owns; a null address or a null BSTR is the empty string. Where an export replaces the
// variable's string, it frees the old one and the caller frees the new one. A BSTR result is newly allocated and
// the caller frees it. File names are Linux paths ("/" between folders, no drive letters).

#include "winapi/bstr.h"

#include <cstdint>

#define VARNOK_EXPORT extern "C" __attribute__((visibility("default")))

// Registry settings under HKEY_CURRENT_USER

// The stored REG_SZ text of the value, else a copy of the default; a name "*" (the key's unnamed value) is replaced
// in the caller's variable by two NUL bytes. Result: new BSTR, caller frees.
VARNOK_EXPORT BSTR reg_GetSettingString(BSTR* key, BSTR* name, BSTR* defaultText);
// Stores the text as REG_SZ; the caller's text variable is replaced by the text plus one NUL, a name "*" as above.
// Result: 0 when written, 1 when not.
VARNOK_EXPORT int32_t reg_SaveSettingString(BSTR* key, BSTR* name, BSTR* text);
// Deletes the value, leaving none of its bytes in the store's files; a name "*" as above. Result: 0 when the value
// is gone (an absent value or key included), 1 when it could not be deleted.
VARNOK_EXPORT int32_t reg_DeleteSetting(BSTR* key, BSTR* name);
// reg_GetSettingString under "Software\VB and VBA Program Settings\<app>\<section>". Result: new BSTR, caller frees.
VARNOK_EXPORT BSTR reg_GetSettingSimple(BSTR* app, BSTR* section, BSTR* name, BSTR* defaultText);
// reg_SaveSettingString under the same key; replaces the caller's text and "*" name variables as that does.
VARNOK_EXPORT int32_t reg_SaveSettingSimple(BSTR* app, BSTR* section, BSTR* name, BSTR* text);
// Whether the settings store can be read: 0 when it can (or is new), else the Windows error code (5 access denied,
// 32 locked by another process, 1009 damaged, ...). A caller tells a store that cannot be read from an empty one,
// which the getters cannot, since both answer with the default.
VARNOK_EXPORT int32_t reg_CheckSettingsStore();

// Files. Patterns may hold the wildcards "*" and "?" in their last part ("*.*" is every name); names starting with
// a dot are hidden.

// Number of regular, not hidden files matching the pattern (a folder path ending in "/" counts its files); -1 when
// a folder cannot be read. Borrows its argument.
VARNOK_EXPORT int32_t fio_Count(BSTR* pattern);
// 1 when any entry (file, folder, hidden or not) matches, else 0; 0 for an empty name. Borrows its argument.
VARNOK_EXPORT int32_t fio_Exist(BSTR* name);
// Sum of the sizes of the matching entries (folders count 0), -1 when nothing matches. The 64-bit total comes back
// as a double, the x86-64 counterpart of the x87 register the Windows build returned it in; whole numbers up to
// 2^53 are exact. Borrows its argument.
VARNOK_EXPORT double fio_Size(BSTR* name);
// 1 when the file or folder went to the freedesktop Trash and is gone from its place, else 0. Borrows its argument.
VARNOK_EXPORT int32_t fio_ToRecycleBin(BSTR* name);
// Lets the user pick a folder (the dialog attached to the X window ownerWindow unless 0). Result: new BSTR, caller
// frees: the folder's path followed by "/", empty when cancelled. Borrows the title.
VARNOK_EXPORT BSTR fio_GetFolder(int32_t ownerWindow, BSTR* title);
// Splits a file name with its path: replaces the caller's four output variables with the drive (always empty), the
// folder part up to its last "/", the name and the extension after the last dot. Borrows fileName.
VARNOK_EXPORT void fio_SplitFSpec(BSTR* fileName, BSTR* drive, BSTR* path, BSTR* name, BSTR* extension);
// Copies source onto destination (append 0: replaced whole, never another file) or adds it at the destination's
// end (append not 0), in 64 KiB chunks. Result: 1 on success; 0 on failure, the destination left as it was.
// Borrows its arguments.
VARNOK_EXPORT int32_t FIO_COPY(BSTR* source, BSTR* destination, int32_t append);
// 1 when both files exist and hold the same bytes, else 0. Borrows its arguments.
VARNOK_EXPORT int32_t fio_Compare(BSTR* first, BSTR* second);
// Keeps numbered copies <base>001 (newest) to <base><generations>: drops the oldest, renames the others one up and
// copies the file to <base>001. Result: 1 when the new copy was made, else 0. Borrows its arguments.
VARNOK_EXPORT int32_t fio_Backup(BSTR* file, BSTR* base, int32_t generations);

// Event log (syslog, under the event source "KORVAL"), command line and platform

// Writes one entry whose text is the message (type 1 error, 2 warning, 4 information). Result: nonzero when
// written, else 0. Borrows the message.
VARNOK_EXPORT int32_t log_NTWriteLog(int32_t type, BSTR* message, int32_t eventId);
// Registers the event source under HKEY_LOCAL_MACHINE, as every load of the library tries to. Result: 0, or the
// registry's error code (5 without the right to write the machine hive).
VARNOK_EXPORT int32_t log_NTAddRegEvent();
// Removes the event source's registration. Result: 0, or the registry's error code.
VARNOK_EXPORT int32_t log_NTDelRegEvent();
// -1: Linux counts as a system of the Windows NT family.
VARNOK_EXPORT int32_t msc_IsWinNT();
// The value after the keyword in a command-line text, both compared in upper case: up to a blank, "/" or "-", or
// inside double quotes; empty when the keyword does not occur. Result: new BSTR in upper case, caller frees.
// Borrows its arguments.
VARNOK_EXPORT BSTR str_CommandLineArg(BSTR* commandLine, BSTR* keyword);
