#!/usr/bin/env python3
"""Calls libvarnok.so the way a foreign caller does: through ctypes, with BSTR variables it allocates and frees
itself, passed by address. Each group of exports runs in a process of its own with a throw-away home, registry
store and log socket.

Usage: test_varnok_ctypes.py path/to/libvarnok.so registry|files|eventlog
"""

import os
import sqlite3
import struct
import sys
import tempfile

import varnok_eventlog_cases
import varnok_file_cases
from varnok_abi import Checks, Library, store_file

REG_DWORD = 4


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


def registry_cases(lib, home, check):
    registry_dir = os.environ["VARNOK_REGISTRY_DIR"]
    key = b"Software\\KORVAL\\CtypesTest"

    code, after = lib.call("reg_SaveSettingString", key, b"Account", b"abc")
    check.equal("save returns 0", code, 0)
    check.equal("save appends a NUL to the text variable", after[2], b"abc\0")
    check.equal("save leaves key and name", after[:2], [key, b"Account"])
    text, after = lib.call("reg_GetSettingString", key, b"account", b"default")
    check.equal("read back, name in another case", text, b"abc")
    check.equal("get leaves its variables", after, [key, b"account", b"default"])

    high = bytes(range(0x80, 0x100))
    lib.call("reg_SaveSettingString", key, b"High", high)
    check.equal("code page bytes round-trip", lib.result("reg_GetSettingString", key, b"High", b""), high)

    code, after = lib.call("reg_SaveSettingString", key, b"*", b"unnamed")
    check.equal("save through * returns 0", code, 0)
    check.equal("* name replaced by two NULs", after[1], b"\0\0")
    text, after = lib.call("reg_GetSettingString", key, b"", b"default")
    check.equal("unnamed value through empty name", text, b"unnamed")
    check.equal("empty name stays empty", after[1], b"")
    text, after = lib.call("reg_GetSettingString", key, b"*", b"default")
    check.equal("unnamed value through *", text, b"unnamed")
    check.equal("get replaces * by two NULs", after[1], b"\0\0")
    check.equal("null name handle is the unnamed value", lib.result("reg_GetSettingString", key, None, b"d"),
                b"unnamed")

    check.equal("missing value gives default", lib.result("reg_GetSettingString", key, b"Nope", b"dflt"), b"dflt")
    missing_key = b"Software\\KORVAL\\NoSuchKey"
    text, after = lib.call("reg_GetSettingString", missing_key, b"*", b"dflt")
    check.equal("missing key gives default", text, b"dflt")
    check.equal("missing key: * name untouched", after[1], b"*")
    check.equal("null default handle gives empty", lib.result("reg_GetSettingString", missing_key, b"x", None), b"")
    check.equal("getter did not create the key", lib.result("reg_GetSettingString", missing_key, b"", b"gone"),
                b"gone")
    with sqlite3.connect(store_file(registry_dir)) as db:
        names = [row[0] for row in db.execute("SELECT name FROM registry_keys")]
    check.equal("no key NoSuchKey in the store", "NoSuchKey" in names, False)

    write_dword(registry_dir, "Software\\KORVAL\\CtypesTest", "Number", 7)
    check.equal("REG_DWORD value gives default", lib.result("reg_GetSettingString", key, b"Number", b"dflt"),
                b"dflt")

    code, after = lib.call("reg_SaveSettingSimple", b"App", b"Section", b"Name", b"simple")
    check.equal("simple save returns 0", code, 0)
    check.equal("simple save appends the NUL", after[3], b"simple\0")
    check.equal("simple value under the VB key",
                lib.result("reg_GetSettingString", b"Software\\VB and VBA Program Settings\\App\\Section", b"Name",
                           b""), b"simple")
    check.equal("simple get", lib.result("reg_GetSettingSimple", b"app", b"SECTION", b"name", b""), b"simple")

    lib.call("reg_SaveSettingString", key, b"Empty", b"")
    check.equal("empty text stored", lib.result("reg_GetSettingString", key, b"Empty", b"dflt"), b"")

    code, after = lib.call("reg_DeleteSetting", key, b"account")
    check.equal("delete returns 0", code, 0)
    check.equal("delete leaves its variables", after, [key, b"account"])
    check.equal("deleted value gives default", lib.result("reg_GetSettingString", key, b"Account", b"dflt"), b"dflt")
    check.equal("delete of an absent value returns 0", lib.result("reg_DeleteSetting", key, b"Account"), 0)
    check.equal("delete under a missing key returns 0", lib.result("reg_DeleteSetting", missing_key, b"x"), 0)
    code, after = lib.call("reg_DeleteSetting", key, b"*")
    check.equal("delete through * returns 0", code, 0)
    check.equal("delete replaces * by two NULs", after[1], b"\0\0")
    check.equal("unnamed value deleted", lib.result("reg_GetSettingString", key, b"", b"gone"), b"gone")
    check.equal("other values stay", lib.result("reg_GetSettingString", key, b"High", b""), high)


GROUPS = {
    "registry": registry_cases,
    "files": varnok_file_cases.run,
    "eventlog": varnok_eventlog_cases.run,
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in GROUPS:
        print(__doc__)
        return 2
    library_path, group = sys.argv[1], sys.argv[2]
    check = Checks()
    with tempfile.TemporaryDirectory() as home:
        # Everything the library reads from the environment is set before it is loaded: loading registers the
        # event source in the machine hive.
        os.environ["VARNOK_REGISTRY_DIR"] = os.path.join(home, "registry")
        os.environ["VARNOK_SYSLOG_SOCKET"] = os.path.join(home, "log.socket")
        os.environ["HOME"] = home
        os.environ["XDG_CONFIG_HOME"] = os.path.join(home, "config")
        os.environ["XDG_DATA_HOME"] = os.path.join(home, "data")
        lib = Library(os.path.abspath(library_path))
        GROUPS[group](lib, home, check)
    for failure in check.failed:
        print("FAIL", failure)
    print(f"varnok ctypes test, {group}: {check.passed} passed, {len(check.failed)} failed")
    return 1 if check.failed else 0


if __name__ == "__main__":
    sys.exit(main())
