#!/bin/sh
# Every speed figure of Pelmora against its floor, as ratios measured in this run, under a private X server.
# Usage: bench/run.sh [build folder]   (default: build)
set -eu
build=$(cd "${1:-build}" && pwd)
exec xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- "$build/speed_floors"
