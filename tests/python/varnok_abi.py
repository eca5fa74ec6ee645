"""libvarnok.so as a foreign caller sees it: every export with its C prototype, and BSTR variables that the caller
allocates and frees itself (4-byte length, the bytes, two NUL bytes; plain malloc/free), passed by address."""

import ctypes
import json
import os
import sqlite3
import struct

LENGTH_PREFIX = 4
NOBODY = 65534

libc = ctypes.CDLL(None)
libc.malloc.restype = ctypes.c_void_p
libc.malloc.argtypes = [ctypes.c_size_t]
libc.free.restype = None
libc.free.argtypes = [ctypes.c_void_p]


def alloc_bstr(data: bytes) -> ctypes.c_void_p:
    block = libc.malloc(LENGTH_PREFIX + len(data) + 2)
    ctypes.memmove(block, struct.pack("<I", len(data)) + data + b"\0\0", LENGTH_PREFIX + len(data) + 2)
    return ctypes.c_void_p(block + LENGTH_PREFIX)


def free_bstr(handle: ctypes.c_void_p) -> None:
    if handle.value:
        libc.free(handle.value - LENGTH_PREFIX)


def bstr_bytes(handle: ctypes.c_void_p) -> bytes:
    if not handle.value:
        return b""
    (length,) = struct.unpack("<I", ctypes.string_at(handle.value - LENGTH_PREFIX, LENGTH_PREFIX))
    return ctypes.string_at(handle.value, length)


# Argument kinds: the address of a string variable, or a 32-bit number by value. A string result is a BSTR.
VAR = "variable"
INT = ctypes.c_int32
BSTR = "string"

PROTOTYPES = {
    "reg_GetSettingString": (BSTR, [VAR] * 3),
    "reg_SaveSettingString": (ctypes.c_int32, [VAR] * 3),
    "reg_GetSettingSimple": (BSTR, [VAR] * 4),
    "reg_SaveSettingSimple": (ctypes.c_int32, [VAR] * 4),
    "reg_DeleteSetting": (ctypes.c_int32, [VAR] * 2),
    "reg_CheckSettingsStore": (ctypes.c_int32, []),
    "fio_Count": (ctypes.c_int32, [VAR]),
    "fio_Exist": (ctypes.c_int32, [VAR]),
    "fio_Size": (ctypes.c_double, [VAR]),
    "fio_ToRecycleBin": (ctypes.c_int32, [VAR]),
    "fio_GetFolder": (BSTR, [INT, VAR]),
    "fio_SplitFSpec": (None, [VAR] * 5),
    "FIO_COPY": (ctypes.c_int32, [VAR, VAR, INT]),
    "fio_Compare": (ctypes.c_int32, [VAR, VAR]),
    "fio_Backup": (ctypes.c_int32, [VAR, VAR, INT]),
    "log_NTWriteLog": (ctypes.c_int32, [INT, VAR, INT]),
    "log_NTAddRegEvent": (ctypes.c_int32, []),
    "log_NTDelRegEvent": (ctypes.c_int32, []),
    "msc_IsWinNT": (ctypes.c_int32, []),
    "str_CommandLineArg": (BSTR, [VAR, VAR]),
}


class Library:
    def __init__(self, path):
        self.lib = ctypes.CDLL(path)
        variable = ctypes.POINTER(ctypes.c_void_p)
        for name, (result, arguments) in PROTOTYPES.items():
            function = getattr(self.lib, name)
            function.restype = ctypes.c_void_p if result == BSTR else result
            function.argtypes = [variable if kind == VAR else kind for kind in arguments]

    def call(self, name, *args):
        """Calls an export; string arguments (bytes, or None for a null handle) go in variables of the caller's own.
        Returns the result (bytes for a string, freed here) and what the variables hold after the call."""
        result_kind, kinds = PROTOTYPES[name]
        variables = []
        passed = []
        for kind, value in zip(kinds, args, strict=True):
            if kind == VAR:
                variable = ctypes.c_void_p(None) if value is None else alloc_bstr(value)
                variables.append(variable)
                passed.append(ctypes.byref(variable))
            else:
                passed.append(value)
        try:
            result = getattr(self.lib, name)(*passed)
            if result_kind == BSTR:
                handle = ctypes.c_void_p(result)
                result = bstr_bytes(handle)
                free_bstr(handle)
            return result, [bstr_bytes(v) for v in variables]
        finally:
            for variable in variables:
                free_bstr(variable)

    def result(self, name, *args):
        return self.call(name, *args)[0]


def shortened(value, limit=200):
    text = repr(value)
    return text if len(text) <= limit else text[:limit] + f"... ({len(text)} characters)"


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def equal(self, what, actual, expected):
        if actual == expected:
            self.passed += 1
        else:
            self.failed.append(f"{what}: got {shortened(actual)}, expected {shortened(expected)}")


def store_file(registry_dir, hive="HKEY_CURRENT_USER"):
    return f"{registry_dir}/{hive}.sqlite"


def find_key(db, key_path):
    """The id of a key in a store, or None."""
    key = 1
    for part in key_path.split("\\"):
        row = db.execute("SELECT id FROM registry_keys WHERE parent = ? AND name = ? COLLATE NOCASE",
                         (key, part)).fetchone()
        if row is None:
            return None
        key = row[0]
    return key


def read_value(registry_dir, hive, key_path, name):
    """(type, data) of a value straight from the store, or None."""
    with sqlite3.connect(store_file(registry_dir, hive)) as db:
        key = find_key(db, key_path)
        row = None if key is None else db.execute(
            "SELECT type, data FROM registry_values WHERE key = ? AND name = ?", (key, name)).fetchone()
    return None if row is None else (row[0], bytes(row[1]))


def without_root(function, folders):
    """The JSON-able result of function run in a child process without root's rights: run as root, the child becomes
    the user nobody, who may pass through the given folders for the time; run as a user, it stays that user."""
    root = os.geteuid() == 0
    modes = [os.stat(folder).st_mode for folder in folders]
    if root:
        for folder in folders:
            os.chmod(folder, 0o755)
    reading, writing = os.pipe()
    child = os.fork()
    if child == 0:
        result = None
        try:
            os.close(reading)
            if root:
                os.setgid(NOBODY)
                os.setuid(NOBODY)
            result = function()
        finally:
            os.write(writing, json.dumps(result).encode())
            os._exit(0)
    os.close(writing)
    answer = b""
    while chunk := os.read(reading, 4096):
        answer += chunk
    os.close(reading)
    os.waitpid(child, 0)
    for folder, mode in zip(folders, modes):
        os.chmod(folder, mode)
    return json.loads(answer)
