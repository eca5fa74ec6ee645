#!/usr/bin/env bash
# Runs a test program on a D-Bus session of its own with a real Secret Service: gnome-keyring-daemon in a
# throw-away home, its login keyring made and unlocked with a password for the test. The program finds the daemon's
# process id in PELMORA_TEST_KEYRING_PID and the password in PELMORA_TEST_KEYRING_PASSWORD.
#
#   with_keyring.sh PROGRAM [ARGUMENT...]
set -euo pipefail

if [[ "${1:-}" != --inside-session ]]; then
    # No unlock prompt can reach a desktop: one asked for fails at once, as when the user refuses it.
    exec env -u DISPLAY -u WAYLAND_DISPLAY dbus-run-session -- bash "$0" --inside-session "$@"
fi
shift

home=$(mktemp -d)
daemon=
cleanup() {
    if [[ -n "$daemon" ]]; then
        kill -CONT "$daemon" 2>/dev/null || true
        kill "$daemon" 2>/dev/null || true
    fi
    rm -rf "$home"
}
trap cleanup EXIT

export HOME=$home XDG_DATA_HOME=$home/data XDG_RUNTIME_DIR=$home/runtime
mkdir -p "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export PELMORA_TEST_KEYRING_PASSWORD=pelmora-test-keyring
# A password that is not empty makes the login keyring, the default one, and unlocks it.
printf '%s' "$PELMORA_TEST_KEYRING_PASSWORD" |
    gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null

# The daemon owns its name on the bus a moment after it has gone to the background.
for _ in $(seq 100); do
    if owner=$(gdbus call --session --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus \
        --method org.freedesktop.DBus.GetConnectionUnixProcessID org.freedesktop.secrets 2>/dev/null); then
        daemon=$(tr -dc '0-9 ' <<<"$owner" | awk '{print $NF}')
        break
    fi
    sleep 0.05
done
if [[ -z "$daemon" ]]; then
    echo "with_keyring.sh: gnome-keyring-daemon did not come up on the session bus" >&2
    exit 1
fi
export PELMORA_TEST_KEYRING_PID=$daemon
"$@"
