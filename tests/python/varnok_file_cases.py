"""The file exports through ctypes: counting, testing and measuring with wildcards, splitting names, copying,
comparing, backup generations, the Trash and the folder dialog, with the failures that must never cost data."""

import os
import stat
import subprocess
import tempfile

from varnok_abi import without_root

CHUNK = 65536


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


def read(path):
    with open(path, "rb") as file:
        return file.read()


def b(path):
    return os.fsencode(path)


def make_folder(root):
    """A folder of every kind of entry the searches tell apart."""
    folder = os.path.join(root, "listing")
    os.makedirs(os.path.join(folder, "sub"))
    write(os.path.join(folder, "a.txt"), b"x" * 10)
    write(os.path.join(folder, "b.txt"), b"x" * 5)
    write(os.path.join(folder, "c.log"), b"x" * 3)
    write(os.path.join(folder, "README"), b"x")
    write(os.path.join(folder, ".hidden.txt"), b"xx")
    write(os.path.join(folder, "sub", "inner.txt"), b"x" * 100)
    os.symlink("a.txt", os.path.join(folder, "link.txt"))
    os.symlink("missing", os.path.join(folder, "dangling.txt"))
    return folder


def search_cases(lib, root, check):
    folder = make_folder(root)
    f = folder + "/"
    for pattern, count in ((f, 5), (f + "*.*", 5), (f + "*", 5), (f + "*.txt", 3), (f + "?.txt", 2),
                           (f + "*.none", 0), (f + "sub", 0), (f + "a.txt", 1), (root + "/missing/", 0),
                           (f + "a.txt/", 0), ("", 0)):
        check.equal(f"fio_Count {pattern}", lib.result("fio_Count", b(pattern)), count)
    check.equal("fio_Count of a null handle", lib.result("fio_Count", None), 0)
    os.chmod(os.path.join(folder, "sub"), 0)
    check.equal("fio_Count of a folder the caller may not read",
                without_root(lambda: lib.result("fio_Count", b(f + "sub/")), [os.path.dirname(root), root]), -1)
    os.chmod(os.path.join(folder, "sub"), 0o755)

    for name, exists in ((folder, 1), (f + "sub", 1), (f, 1), (f + ".hidden.txt", 1), (f + "dangling.txt", 1),
                         (f + "*.log", 1), (f + "*.none", 0), (f + "nothing", 0), ("", 0)):
        check.equal(f"fio_Exist {name}", lib.result("fio_Exist", b(name)), exists)
    check.equal("fio_Exist of a null handle", lib.result("fio_Exist", None), 0)

    write(os.path.join(root, "empty"), b"")
    sparse = os.path.join(root, "sparse")
    with open(sparse, "wb") as file:
        file.truncate(5 * 2**30 + 1)
    for name, size in ((f + "a.txt", 10.0), (f + "*.txt", 27.0), (f + "sub", 0.0), (root + "/empty", 0.0),
                       (f + "nothing", -1.0), (f + "*.none", -1.0), ("", -1.0), (sparse, 5.0 * 2**30 + 1)):
        check.equal(f"fio_Size {name}", lib.result("fio_Size", b(name)), size)

    # Names cross the boundary in Windows-1252 and reach the file system in UTF-8.
    write(os.path.join(root, "Größe.txt"), b"x" * 7)
    check.equal("Windows-1252 name", lib.result("fio_Size", b(root) + b"/Gr\xf6\xdfe.txt"), 7.0)
    check.equal("Windows-1252 name in a pattern", lib.result("fio_Count", b(root) + b"/Gr\xf6?e.*"), 1)


def split_cases(lib, check):
    cases = (
        (b"/dir/sub/file.tar.gz", [b"", b"/dir/sub/", b"file.tar", b"gz"]),
        (b".profile", [b"", b"", b"", b"profile"]),
        (b"//server/share/f", [b"", b"//server/share/", b"f", b""]),
        (b"C:\\DIR\\FILE.TXT", [b"", b"", b"C:\\DIR\\FILE", b"TXT"]),
        (b"dir.d/name", [b"", b"dir.d/", b"name", b""]),
        (b"name.", [b"", b"", b"name", b""]),
        (b"", [b"", b"", b"", b""]),
        (None, [b"", b"", b"", b""]),
    )
    for name, parts in cases:
        _, after = lib.call("fio_SplitFSpec", name, b"old", b"old", None, b"old")
        check.equal(f"fio_SplitFSpec {name!r}", after[1:], parts)
        check.equal(f"fio_SplitFSpec leaves {name!r}", after[0], name or b"")


def copy_cases(lib, root, check):
    work = os.path.join(root, "copy")
    os.mkdir(work)
    source = os.path.join(work, "source")
    target = os.path.join(work, "target")
    for size in (0, 1, CHUNK - 1, CHUNK, CHUNK + 1, 2 * CHUNK, 200000):
        data = os.urandom(size)
        write(source, data)
        write(target, b"longer old content" * 100)
        check.equal(f"FIO_COPY of {size} bytes", lib.result("FIO_COPY", b(source), b(target), 0), 1)
        check.equal(f"copy of {size} bytes is exact", read(target), data)
        check.equal(f"fio_Compare after copying {size} bytes", lib.result("fio_Compare", b(source), b(target)), 1)

    write(source, b"12345")
    write(target, b"0123456789")
    check.equal("append", lib.result("FIO_COPY", b(source), b(target), 1), 1)
    check.equal("append keeps the old bytes first", read(target), b"012345678912345")
    os.remove(target)
    check.equal("append to a missing destination", lib.result("FIO_COPY", b(source), b(target), 1), 1)
    check.equal("append creates the destination", read(target), b"12345")

    write(target, b"keep")
    check.equal("missing source", lib.result("FIO_COPY", b(work + "/nothing"), b(target), 0), 0)
    check.equal("missing source leaves the destination", read(target), b"keep")
    check.equal("folder as source", lib.result("FIO_COPY", b(work), b(work + "/inside"), 0), 0)
    check.equal("nothing written inside the source folder", os.path.exists(work + "/inside"), False)
    check.equal("null source", lib.result("FIO_COPY", None, b(target), 0), 0)
    check.equal("null destination", lib.result("FIO_COPY", b(source), None, 0), 0)
    os.mkdir(work + "/folder")
    check.equal("folder as destination", lib.result("FIO_COPY", b(source), b(work + "/folder"), 0), 0)

    # The destination is only ever that one name: "*" and "?" are ordinary characters of Linux file names.
    for name in ("x1.txt", "x2.txt", "xy.txt"):
        write(os.path.join(work, name), b"other")
    check.equal("destination with wildcards", lib.result("FIO_COPY", b(source), b(work + "/x*.txt"), 0), 1)
    check.equal("copied to the literal name", read(work + "/x*.txt"), b"12345")
    check.equal("files matching the name as a pattern are kept",
                [read(os.path.join(work, n)) for n in ("x1.txt", "x2.txt", "xy.txt")], [b"other"] * 3)
    check.equal("wildcard source copies nothing", lib.result("FIO_COPY", b(work + "/x?.txt"), b(target), 0), 0)

    write(work + "/linked", b"link target")
    os.symlink("linked", work + "/link")
    check.equal("replacing a link", lib.result("FIO_COPY", b(source), b(work + "/link"), 0), 1)
    check.equal("the link became the copy", (os.path.islink(work + "/link"), read(work + "/link")),
                (False, b"12345"))
    check.equal("the link's target is untouched", read(work + "/linked"), b"link target")
    os.symlink(work, root + "/through")
    check.equal("copy through a linked folder", lib.result("FIO_COPY", b(root + "/through/source"),
                                                           b(root + "/through/via-link"), 0), 1)
    check.equal("the copy is in the real folder", read(work + "/via-link"), b"12345")

    read_only_cases(lib, root, check)
    check.equal("a file onto itself", lib.result("FIO_COPY", b(source), b(source), 0), 1)
    check.equal("a file copied onto itself keeps its bytes", read(source), b"12345")
    check.equal("no temporary files left", sorted(n for n in os.listdir(work) if n.startswith(".")), [])

    # A source that ends before its size: what the kernel reports for many /sys files, like a file cut short
    # while it is copied.
    shrinking = "/sys/devices/system/cpu/online"
    if os.path.exists(shrinking) and os.stat(shrinking).st_size > len(read(shrinking)):
        write(target, b"keep")
        check.equal("source shorter than its size", lib.result("FIO_COPY", shrinking.encode(), b(target), 0), 0)
        check.equal("short source leaves the destination", read(target), b"keep")
        check.equal("short source appended", lib.result("FIO_COPY", shrinking.encode(), b(target), 1), 0)
        check.equal("short append is undone", read(target), b"keep")
    else:
        print(f"note: {shrinking} is missing or whole; the short-source cases are skipped")
    check.equal("append onto a full device", lib.result("FIO_COPY", b(source), b"/dev/full", 1), 0)
    full_disk_cases(lib, root, check)


def read_only_cases(lib, root, check):
    """A file that the caller may not write is not replaced, even where the caller may change its folder."""
    shared = os.path.join(root, "shared")
    os.mkdir(shared)
    os.chmod(shared, 0o777)
    write(shared + "/source", b"new")
    protected = shared + "/protected"
    write(protected, b"protected")
    os.chmod(protected, 0o444)
    outcomes = without_root(lambda: [lib.result("FIO_COPY", b(shared + "/source"), b(protected), append)
                                     for append in (0, 1)], [os.path.dirname(root), root])
    check.equal("copy onto a file the caller may not write", outcomes, [0, 0])
    check.equal("the protected file is kept", read(protected), b"protected")


def full_disk_cases(lib, root, check):
    """A disk that fills up during the copy: a small tmpfs, which only root may mount."""
    if os.geteuid() != 0:
        print("note: full-disk cases need root to mount a tmpfs; skipped")
        return
    disk = os.path.join(root, "small-disk")
    os.mkdir(disk)
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=128k", "tmpfs", disk]).returncode != 0:
        print("note: cannot mount a tmpfs; full-disk cases skipped")
        return
    try:
        source = os.path.join(root, "large")
        write(source, os.urandom(4 * CHUNK))
        target = os.path.join(disk, "target")
        write(target, b"old content")
        check.equal("copy onto a full disk", lib.result("FIO_COPY", b(source), b(target), 0), 0)
        check.equal("a failed copy leaves the old destination", read(target), b"old content")
        check.equal("append onto a full disk", lib.result("FIO_COPY", b(source), b(target), 1), 0)
        check.equal("a failed append is undone", read(target), b"old content")
        check.equal("a failed append to a new file leaves no file",
                    lib.result("FIO_COPY", b(source), b(disk + "/new"), 1), 0)
        check.equal("nothing half written is left", sorted(os.listdir(disk)), ["target"])
    finally:
        subprocess.run(["umount", disk])


def compare_cases(lib, root, check):
    work = os.path.join(root, "compare")
    os.mkdir(work)
    data = os.urandom(2 * CHUNK + 100)
    first = os.path.join(work, "first")
    write(first, data)
    changed_late = bytearray(data)
    changed_late[-1] ^= 1
    changed_early = bytearray(data)
    changed_early[5] ^= 1
    cases = (
        ("identical", data, 1),
        ("last byte of the last piece differs", bytes(changed_late), 0),
        ("first chunk differs", bytes(changed_early), 0),
        ("one byte shorter", data[:-1], 0),
        ("identical up to a further chunk", data + os.urandom(CHUNK), 0),
    )
    for what, other, expected in cases:
        write(work + "/second", other)
        check.equal(f"fio_Compare {what}", lib.result("fio_Compare", b(first), b(work + "/second")), expected)
    check.equal("fio_Compare with itself", lib.result("fio_Compare", b(first), b(first)), 1)
    check.equal("fio_Compare with a missing file", lib.result("fio_Compare", b(first), b(work + "/none")), 0)
    write(work + "/empty1", b"")
    write(work + "/empty2", b"")
    check.equal("two empty files", lib.result("fio_Compare", b(work + "/empty1"), b(work + "/empty2")), 1)
    check.equal("folders are not files", lib.result("fio_Compare", b(work), b(work)), 0)


def backup_cases(lib, root, check):
    work = os.path.join(root, "backup")
    os.mkdir(work)
    data = os.path.join(work, "DATA.MDB")
    base = os.path.join(work, "DATA.BAK")
    write(data, b"current")

    def generations():
        return {name[len("DATA.BAK"):]: read(os.path.join(work, name)) for name in sorted(os.listdir(work))
                if name.startswith("DATA.BAK")}

    check.equal("no generations", lib.result("fio_Backup", b(data), b(base), 0), 0)
    check.equal("negative generations", lib.result("fio_Backup", b(data), b(base), -1), 0)
    check.equal("nothing made without generations", generations(), {})
    check.equal("first backup", lib.result("fio_Backup", b(data), b(base), 3), 1)
    check.equal("first backup makes only 001", generations(), {"001": b"current"})

    write(base + "003", b"three")
    write(data, b"newer")
    check.equal("backup with a gap", lib.result("fio_Backup", b(data), b(base), 3), 1)
    check.equal("the gap stays, the oldest is dropped", generations(), {"001": b"newer", "002": b"current"})
    write(data, b"newest")
    check.equal("third backup", lib.result("fio_Backup", b(data), b(base), 3), 1)
    check.equal("every generation moves up", generations(),
                {"001": b"newest", "002": b"newer", "003": b"current"})
    write(data, b"latest")
    check.equal("fourth backup", lib.result("fio_Backup", b(data), b(base), 3), 1)
    check.equal("the oldest generation is dropped", generations(),
                {"001": b"latest", "002": b"newest", "003": b"newer"})
    check.equal("missing file", lib.result("fio_Backup", b(work + "/none"), b(base), 3), 0)
    check.equal("a missing file changes nothing", generations()["001"], b"latest")

    write(base + "999", b"old")
    os.remove(base + "003")
    check.equal("backup past 999", lib.result("fio_Backup", b(data), b(base), 1000), 1)
    check.equal("generation 1000 has four digits", read(base + "1000"), b"old")


def trash_cases(lib, root, check):
    doomed = os.path.join(root, "doomed.txt")
    write(doomed, b"bye")
    check.equal("fio_ToRecycleBin", lib.result("fio_ToRecycleBin", b(doomed)), 1)
    check.equal("the file is gone", os.path.exists(doomed), False)
    trash = os.path.join(os.environ["XDG_DATA_HOME"], "Trash")
    check.equal("the file is in the Trash", read(os.path.join(trash, "files", "doomed.txt")), b"bye")
    check.equal("with its Trash entry", os.path.exists(os.path.join(trash, "info", "doomed.txt.trashinfo")), True)
    check.equal("a missing file", lib.result("fio_ToRecycleBin", b(doomed)), 0)
    check.equal("an empty name", lib.result("fio_ToRecycleBin", b""), 0)
    os.mkdir(os.path.join(root, "folder"))
    check.equal("a folder", lib.result("fio_ToRecycleBin", b(root + "/folder")), 1)
    write(os.path.join(root, "star*"), b"literal")
    write(os.path.join(root, "start"), b"kept")
    check.equal("a name with a wildcard", lib.result("fio_ToRecycleBin", b(root + "/star*")), 1)
    check.equal("only that name went", read(os.path.join(root, "start")), b"kept")


FAKE_DIALOG = """#!/bin/sh
# Records how it was called and answers as the test asks.
printf '%s\\n' "$(basename "$0")" "$@" > "$FAKE_DIALOG_CALL"
[ -n "$FAKE_DIALOG_ANSWER" ] && printf '%s\\n' "$FAKE_DIALOG_ANSWER"
exit "${FAKE_DIALOG_EXIT:-0}"
"""


def folder_dialog_cases(lib, root, check):
    """fio_GetFolder runs the desktop's dialog tool; fakes stand in for zenity and kdialog."""
    tools = os.path.join(root, "tools")
    os.mkdir(tools)
    for tool in ("zenity", "kdialog"):
        path = os.path.join(tools, tool)
        with open(path, "w") as file:
            file.write(FAKE_DIALOG)
        os.chmod(path, stat.S_IRWXU)
    call_file = os.path.join(root, "dialog-call")
    chosen = os.path.join(root, "Müller")
    os.mkdir(chosen)
    saved_path = os.environ["PATH"]
    os.environ.update(PATH=tools + ":" + saved_path, FAKE_DIALOG_CALL=call_file, XDG_CURRENT_DESKTOP="GNOME")

    def ask(answer, exit_code=0, owner=0, title=b"Pick"):
        os.environ["FAKE_DIALOG_ANSWER"] = answer
        os.environ["FAKE_DIALOG_EXIT"] = str(exit_code)
        return lib.result("fio_GetFolder", owner, title)

    def call():
        with open(call_file, encoding="utf-8") as file:
            return file.read().splitlines()

    try:
        check.equal("a chosen folder ends with /", ask(chosen), b(root) + b"/M\xfcller/")
        check.equal("zenity asked for a folder", call(), ["zenity", "--file-selection", "--directory", "--title=Pick"])
        check.equal("cancelled", ask("", exit_code=1), b"")
        check.equal("a file is not a folder", ask(os.path.join(root, "dialog-call")), b"")
        check.equal("root folder", ask("/"), b"//")
        ask(chosen, owner=0x1234, title=b"Ordner w\xe4hlen")
        check.equal("title in UTF-8 and the owner window", call()[3:],
                    ["--title=Ordner wählen", "--attach=4660"])
        os.environ["XDG_CURRENT_DESKTOP"] = "KDE"
        check.equal("kdialog under KDE", ask(chosen), b(root) + b"/M\xfcller/")
        check.equal("kdialog asked for a folder", call(), ["kdialog", "--title", "Pick", "--getexistingdirectory", "."])
        os.remove(os.path.join(tools, "kdialog"))
        check.equal("zenity when kdialog is missing", ask(chosen), b(root) + b"/M\xfcller/")
        check.equal("zenity ran", call()[0], "zenity")
        os.environ["PATH"] = os.path.join(root, "no-tools")
        check.equal("no dialog tool at all", ask(chosen), b"")
    finally:
        os.environ["PATH"] = saved_path


def run(lib, home, check):
    root = tempfile.mkdtemp(dir=home)
    search_cases(lib, root, check)
    split_cases(lib, check)
    copy_cases(lib, root, check)
    compare_cases(lib, root, check)
    backup_cases(lib, root, check)
    trash_cases(lib, root, check)
    folder_dialog_cases(lib, root, check)
