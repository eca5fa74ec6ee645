#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest: in the normal build, again in the
# sanitizer build (address and undefined-behaviour sanitizers), and a few seconds of every fuzz target.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
ctest --test-dir build --output-on-failure -j2
bash scripts/build.sh asan
ctest --test-dir build-asan --output-on-failure -j2
if command -v clang++ >/dev/null; then
    bash scripts/build.sh fuzz
    ctest --test-dir build-fuzz -L fuzz --output-on-failure -j2
else
    echo "No clang: the fuzz targets are not run."
fi
