#!/usr/bin/env bash
# The Debian package from end to end: built by CPack from the build folder, checked by lintian, installed, the
# installed program run from the PATH (its version, a gateway configured with --config, a --send to a fake gateway on
# 127.0.0.1), the installed desktop entry and AppStream metadata validated, and the package removed again.
# Installing needs root: the test is skipped (77) without it, and when a pelmora package is installed already, so a
# user's own installation is never replaced or removed.
set -euo pipefail

build=$(cd "$1" && pwd)
if [[ $(id -u) != 0 ]]; then
    echo "skipped: installing a package needs root"
    exit 77
fi
if dpkg-query -W -f='${Status}' pelmora 2>/dev/null | grep -q 'install ok installed'; then
    echo "skipped: a pelmora package is installed on this machine"
    exit 77
fi

work=$(mktemp -d)
server=
cleanup() {
    [[ -n $server ]] && kill "$server" 2>/dev/null
    dpkg -r pelmora >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null
deb=$(echo "$work"/package/pelmora_*.deb)
lintian --fail-on error --tag-display-limit 0 "$deb"
dpkg -i "$deb" >/dev/null

[[ $(command -v pelmora) == /usr/bin/pelmora ]]
desktop-file-validate /usr/share/applications/org.pelmora.Pelmora.desktop
appstreamcli validate --no-net /usr/share/metainfo/org.pelmora.Pelmora.metainfo.xml >/dev/null
for language in en de; do
    [[ -s /usr/share/pelmora/help/$language/index.html ]]
done
[[ -s /usr/share/icons/hicolor/scalable/apps/org.pelmora.Pelmora.svg ]]
[[ -s /usr/share/icons/hicolor/22x22/apps/org.pelmora.Pelmora.png ]]

# The installed program as a user over SSH runs it: no display, its own home and settings.
cd "$work"
export HOME=$work/home VARNOK_REGISTRY_DIR=$work/registry
mkdir -p "$HOME/Documents" "$VARNOK_REGISTRY_DIR"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

[[ $(pelmora --version) == "Pelmora V1.0.0" ]]

# A gateway that takes one request, writes it down and accepts the message.
python3 - "$work" <<'PY' &
import socket, sys
work = sys.argv[1]
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(1)
with open(work + "/port.tmp", "w") as f:
    f.write(str(listener.getsockname()[1]))
import os
os.rename(work + "/port.tmp", work + "/port")
connection, _ = listener.accept()
request = b""
while b"\r\n\r\n" not in request:
    chunk = connection.recv(4096)
    if not chunk:
        break
    request += chunk
open(work + "/request", "wb").write(request)
connection.sendall(b"HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<h1>OK</h1>")
connection.close()
PY
server=$!
for _ in $(seq 100); do
    [[ -f port ]] && break
    sleep 0.1
done
port=$(cat port)

printf '%s\n' 'pass word' | pelmora --config set EDIS "URL=http://127.0.0.1:$port/sms/" Account=shop Login >/dev/null
shown=$(pelmora --config show)
[[ $shown == *EDIS* && $shown != *"pass word"* ]]
pelmora --send +41791234567 "Hello from the package"
wait "$server"
server=
grep -q "GET /sms/?id=shop&pw=pass+word&dnr=%2B41791234567&snr=&msg=Hello+from+the+package " request

dpkg -r pelmora >/dev/null
[[ ! -e /usr/bin/pelmora && ! -e /usr/lib/pelmora ]]
echo "package built, checked, installed, used and removed"
