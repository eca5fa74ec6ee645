"""The event-log, command-line and platform exports through ctypes: the event source registered at load, entries
read from a socket that stands in for /dev/log, and keyword values picked out of command lines."""

import gc
import os
import re
import socket

from varnok_abi import read_value, without_root

EVENT_KEY = "System\\CurrentControlSet\\Services\\EventLog\\Application\\KORVAL"
REG_SZ = 1
REG_DWORD = 4
ERROR_FILE_NOT_FOUND = 2
ERROR_ACCESS_DENIED = 5


def registration_cases(lib, registry_dir, check):
    library = os.path.realpath(lib.lib._name)
    expected_file = library.encode().ljust(max(128, len(library) + 1), b"\0")
    check.equal("loading registered the message file",
                read_value(registry_dir, "HKEY_LOCAL_MACHINE", EVENT_KEY, "EventMessageFile"), (REG_SZ, expected_file))
    check.equal("loading registered the types",
                read_value(registry_dir, "HKEY_LOCAL_MACHINE", EVENT_KEY, "TypesSupported"),
                (REG_DWORD, (7).to_bytes(4, "little")))
    check.equal("log_NTAddRegEvent after the load", lib.result("log_NTAddRegEvent"), 0)
    check.equal("the connection the load opened is the one kept, not left open beside it",
                open_descriptors(os.path.join(registry_dir, "HKEY_LOCAL_MACHINE.sqlite")), 1)
    check.equal("log_NTDelRegEvent", lib.result("log_NTDelRegEvent"), 0)
    check.equal("the registration is gone",
                read_value(registry_dir, "HKEY_LOCAL_MACHINE", EVENT_KEY, "TypesSupported"), None)
    check.equal("log_NTDelRegEvent again", lib.result("log_NTDelRegEvent"), ERROR_FILE_NOT_FOUND)
    check.equal("log_NTAddRegEvent", lib.result("log_NTAddRegEvent"), 0)
    check.equal("registered again", read_value(registry_dir, "HKEY_LOCAL_MACHINE", EVENT_KEY, "TypesSupported"),
                (REG_DWORD, (7).to_bytes(4, "little")))
    check.equal("add and delete as a user", as_user_without_rights(lib, registry_dir),
                [ERROR_ACCESS_DENIED, ERROR_ACCESS_DENIED, 0])
    check.equal("a user changed nothing",
                read_value(registry_dir, "HKEY_LOCAL_MACHINE", EVENT_KEY, "EventMessageFile"), (REG_SZ, expected_file))


def open_descriptors(path):
    """How many file descriptors of this process are open on the file; this test's own connections are gone."""
    gc.collect()
    target = os.path.realpath(path)
    count = 0
    for fd in os.listdir("/proc/self/fd"):
        try:
            count += os.readlink(os.path.join("/proc/self/fd", fd)) == target
        except OSError:
            pass
    return count


def as_user_without_rights(lib, registry_dir):
    """log_NTAddRegEvent and log_NTDelRegEvent by a process that may not write the machine hive (run as a user, the
    store is made read-only for it), and the number of file descriptors the two calls left open."""
    store = os.path.join(registry_dir, "HKEY_LOCAL_MACHINE.sqlite")
    if os.geteuid() != 0:
        os.chmod(store, 0o444)
        os.chmod(registry_dir, 0o555)

    def calls():
        before = len(os.listdir("/proc/self/fd"))
        return [lib.result("log_NTAddRegEvent"), lib.result("log_NTDelRegEvent"),
                len(os.listdir("/proc/self/fd")) - before]

    outcomes = without_root(calls, [registry_dir, os.path.dirname(registry_dir)])
    os.chmod(registry_dir, 0o700)
    os.chmod(store, 0o644)
    return outcomes


def event_cases(lib, home, check):
    path = os.environ["VARNOK_SYSLOG_SOCKET"]
    log = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
    log.bind(path)
    log.settimeout(5)
    head = r"<(\d+)>[A-Z][a-z]{2} [ 1-3]\d \d\d:\d\d:\d\d KORVAL\[" + str(os.getpid()) + r"\]: "
    try:
        for event_type, priority in ((1, 11), (2, 12), (4, 14)):
            check.equal(f"log_NTWriteLog type {event_type}",
                        lib.result("log_NTWriteLog", event_type, b"Disk full", 3) != 0, True)
            entry = re.fullmatch(head + "(.*)", log.recv(4096).decode(), re.S)
            check.equal(f"entry of type {event_type}", entry and (int(entry[1]), entry[2]), (priority, "Disk full"))
        lib.result("log_NTWriteLog", 4, b"Gr\xf6\xdfe \x80 5", 1)
        check.equal("the message in UTF-8", log.recv(4096).decode().split(": ", 1)[1], "Größe € 5")
        check.equal("an empty message", lib.result("log_NTWriteLog", 4, None, 1) != 0, True)
        check.equal("an empty entry", log.recv(4096).decode().split(": ", 1)[1], "")
        os.environ["VARNOK_SYSLOG_SOCKET"] = os.path.join(home, "no-log.socket")
        check.equal("no syslog to write to", lib.result("log_NTWriteLog", 1, b"lost", 1), 0)
    finally:
        os.environ["VARNOK_SYSLOG_SOCKET"] = path
        log.close()


def command_line_cases(lib, check):
    cases = (
        (b"prog.exe /port=8080 /x", b"/PORT=", b"8080"),
        (b"prog.exe /port=8080 /x", b"/LOG=", b""),
        (b'prog /file="c:\\my docs\\a-b.txt"', b"/FILE=", b"C:\\MY DOCS\\A-B.TXT"),
        (b'prog /file="unclosed value', b"/file=", b"UNCLOSED VALUE"),
        (b"/date=2007-01-31", b"/DATE=", b"2007"),
        (b"prog /a=1/b=2", b"/A=", b"1"),
        (b"prog /x=", b"/X=", b""),
        (b"prog /x= y", b"/X=", b""),
        (b"first second", b"", b"FIRST"),
        (b"", b"/X=", b""),
        (b"", b"", b""),
        (None, b"/X=", b""),
        (b"prog /A=1 /a=2", b"/a=", b"1"),
        (b"prog /name=j\xe4ger_\xf1\xe7", b"/NAME=", b"J\xc4GER_\xd1\xc7"),
        (b"prog /user=\xe9mile", b"/USER=", b"\xc9MILE"),
        (b"prog /q=\x84x\x94\x87", b"/Q=", b"\x84X\x94\x87"),
    )
    for text, keyword, value in cases:
        result, after = lib.call("str_CommandLineArg", text, keyword)
        check.equal(f"str_CommandLineArg {text!r} {keyword!r}", result, value)
        check.equal(f"str_CommandLineArg leaves {text!r}", after, [text or b"", keyword])


def run(lib, home, check):
    check.equal("msc_IsWinNT", lib.result("msc_IsWinNT"), -1)
    registration_cases(lib, os.environ["VARNOK_REGISTRY_DIR"], check)
    event_cases(lib, home, check)
    command_line_cases(lib, check)
