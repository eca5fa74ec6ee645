#!/usr/bin/env bash
# Runs a command as a client of a Weston compositor of its own, which shows its output as a window on the current X
# display (Xvfb): Weston's headless backend has no seat, so no keyboard and no clipboard. The command gets the Wayland
# display as an absolute path, as it may move its runtime folder, and Qt's Wayland platform. Weston ends with the
# command, however it ends.
set -euo pipefail

runtime=$(mktemp -d)
weston_pid=
cleanup() {
    if [[ -n $weston_pid ]]; then
        kill "$weston_pid" 2>/dev/null || true
        wait "$weston_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime"
}
trap cleanup EXIT

XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=wayland-test --width=1024 --height=768 \
    --idle-time=0 --log="$runtime/weston.log" &
weston_pid=$!
for ((tries = 0; tries < 100; tries++)); do
    [[ -S $runtime/wayland-test ]] && break
    sleep 0.1
done
if [[ ! -S $runtime/wayland-test ]]; then
    echo "in_weston.sh: Weston did not start" >&2
    cat "$runtime/weston.log" >&2 || true
    exit 1
fi

export WAYLAND_DISPLAY=$runtime/wayland-test QT_QPA_PLATFORM=wayland
status=0
"$@" || status=$?
if ((status != 0)); then
    tail -n 20 "$runtime/weston.log" >&2 || true
fi
exit "$status"
