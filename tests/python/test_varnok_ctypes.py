#!/usr/bin/env python3
"""Calls libvarnok.so the way a foreign caller does: through ctypes, with BSTR variables it allocates and frees
itself (4-byte length, the bytes, two NUL bytes; plain malloc/free), passed by address.

Usage: test_varnok_ctypes.py [path/to/libvarnok.so]  (default: build/libvarnok.so)
"""

import ctypes
import os
import sqlite3
import struct
import sys
import tempfile

LENGTH_PREFIX = 4
REG_DWORD = 4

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


class Variables:
    """String variables owned by the test; the library may replace them, the test frees what they hold last."""

    def __init__(self):
        self.held = []

    def new(self, data):
        variable = ctypes.c_void_p(None) if data is None else alloc_bstr(data)
        self.held.append(variable)
        return variable

    def free_all(self):
        for variable in self.held:
            free_bstr(variable)
        self.held.clear()


class Library:
    def __init__(self, path):
        lib = ctypes.CDLL(path)
        pointer = ctypes.POINTER(ctypes.c_void_p)
        for name, count in (("reg_GetSettingString", 3), ("reg_GetSettingSimple", 4)):
            getattr(lib, name).restype = ctypes.c_void_p
            getattr(lib, name).argtypes = [pointer] * count
        for name, count in (("reg_SaveSettingString", 3), ("reg_SaveSettingSimple", 4)):
            getattr(lib, name).restype = ctypes.c_int32
            getattr(lib, name).argtypes = [pointer] * count
        self.lib = lib
        self.vars = Variables()

    def get(self, function, *args):
        """Calls a getter with variables holding args; returns (text, variables after the call)."""
        variables = [self.vars.new(a) for a in args]
        result = ctypes.c_void_p(getattr(self.lib, function)(*[ctypes.byref(v) for v in variables]))
        text = bstr_bytes(result)
        free_bstr(result)
        return text, [bstr_bytes(v) for v in variables]

    def save(self, function, *args):
        variables = [self.vars.new(a) for a in args]
        code = getattr(self.lib, function)(*[ctypes.byref(v) for v in variables])
        return code, [bstr_bytes(v) for v in variables]


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = []

    def equal(self, what, actual, expected):
        if actual == expected:
            self.passed += 1
        else:
            self.failed.append(f"{what}: got {actual!r}, expected {expected!r}")


def store_file(registry_dir):
    return os.path.join(registry_dir, "HKEY_CURRENT_USER.sqlite")


def write_dword(registry_dir, key_path, name, number):
    """Stores a REG_DWORD value straight into the store, as a non-string writer would."""
    with sqlite3.connect(store_file(registry_dir)) as db:
        parent = 1
        for part in key_path.split("\\"):
            row = db.execute("SELECT id FROM registry_keys WHERE parent = ? AND name = ?", (parent, part)).fetchone()
            parent = row[0] if row else db.execute(
                "INSERT INTO registry_keys (parent, name) VALUES (?, ?)", (parent, part)).lastrowid
        db.execute("INSERT INTO registry_values (key, name, type, data) VALUES (?, ?, ?, ?)",
                   (parent, name, REG_DWORD, struct.pack("<I", number)))


def run(lib, registry_dir, check):
    key = b"Software\\KORVAL\\CtypesTest"

    code, after = lib.save("reg_SaveSettingString", key, b"Account", b"abc")
    check.equal("save returns 0", code, 0)
    check.equal("save appends a NUL to the text variable", after[2], b"abc\0")
    check.equal("save leaves key and name", after[:2], [key, b"Account"])
    text, after = lib.get("reg_GetSettingString", key, b"account", b"default")
    check.equal("read back, name in another case", text, b"abc")
    check.equal("get leaves its variables", after, [key, b"account", b"default"])

    high = bytes(range(0x80, 0x100))
    lib.save("reg_SaveSettingString", key, b"High", high)
    check.equal("code page bytes round-trip", lib.get("reg_GetSettingString", key, b"High", b"")[0], high)

    code, after = lib.save("reg_SaveSettingString", key, b"*", b"unnamed")
    check.equal("save through * returns 0", code, 0)
    check.equal("* name replaced by two NULs", after[1], b"\0\0")
    text, after = lib.get("reg_GetSettingString", key, b"", b"default")
    check.equal("unnamed value through empty name", text, b"unnamed")
    check.equal("empty name stays empty", after[1], b"")
    text, after = lib.get("reg_GetSettingString", key, b"*", b"default")
    check.equal("unnamed value through *", text, b"unnamed")
    check.equal("get replaces * by two NULs", after[1], b"\0\0")
    check.equal("null name handle is the unnamed value", lib.get("reg_GetSettingString", key, None, b"d")[0],
                b"unnamed")

    check.equal("missing value gives default", lib.get("reg_GetSettingString", key, b"Nope", b"dflt")[0], b"dflt")
    missing_key = b"Software\\KORVAL\\NoSuchKey"
    text, after = lib.get("reg_GetSettingString", missing_key, b"*", b"dflt")
    check.equal("missing key gives default", text, b"dflt")
    check.equal("missing key: * name untouched", after[1], b"*")
    check.equal("null default handle gives empty", lib.get("reg_GetSettingString", missing_key, b"x", None)[0], b"")
    check.equal("getter did not create the key", lib.get("reg_GetSettingString", missing_key, b"", b"gone")[0],
                b"gone")
    with sqlite3.connect(store_file(registry_dir)) as db:
        names = [row[0] for row in db.execute("SELECT name FROM registry_keys")]
    check.equal("no key NoSuchKey in the store", "NoSuchKey" in names, False)

    write_dword(registry_dir, "Software\\KORVAL\\CtypesTest", "Number", 7)
    check.equal("REG_DWORD value gives default", lib.get("reg_GetSettingString", key, b"Number", b"dflt")[0],
                b"dflt")

    code, after = lib.save("reg_SaveSettingSimple", b"App", b"Section", b"Name", b"simple")
    check.equal("simple save returns 0", code, 0)
    check.equal("simple save appends the NUL", after[3], b"simple\0")
    check.equal("simple value under the VB key",
                lib.get("reg_GetSettingString", b"Software\\VB and VBA Program Settings\\App\\Section", b"Name",
                        b"")[0], b"simple")
    check.equal("simple get", lib.get("reg_GetSettingSimple", b"app", b"SECTION", b"name", b"")[0], b"simple")

    code, _ = lib.save("reg_SaveSettingString", key, b"Empty", b"")
    check.equal("empty text stored", lib.get("reg_GetSettingString", key, b"Empty", b"dflt")[0], b"")


def main():
    library_path = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "libvarnok.so")
    check = Checks()
    with tempfile.TemporaryDirectory() as home:
        registry_dir = os.path.join(home, "registry")
        os.environ["VARNOK_REGISTRY_DIR"] = registry_dir
        os.environ["HOME"] = home
        os.environ["XDG_CONFIG_HOME"] = os.path.join(home, "config")
        lib = Library(os.path.abspath(library_path))
        try:
            run(lib, registry_dir, check)
        finally:
            lib.vars.free_all()
    for failure in check.failed:
        print("FAIL", failure)
    print(f"varnok ctypes test: {check.passed} passed, {len(check.failed)} failed")
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main())
