#!/usr/bin/env bash
# Configures and builds with Ninja, two jobs at a time: Pelmora in build/; with "asan" the same with the address and
# undefined-behaviour sanitizers in build-asan/; with "fuzz" the fuzz targets, built with clang, in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
common=(-G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELMORA_WERROR=ON)
case "${1:-}" in
"")
    cmake -S . -B build "${common[@]}" >/dev/null
    cmake --build build --parallel 2
    ;;
asan)
    cmake -S . -B build-asan "${common[@]}" -DPELMORA_SANITIZE=ON >/dev/null
    cmake --build build-asan --parallel 2
    ;;
fuzz)
    cmake -S . -B build-fuzz "${common[@]}" -DPELMORA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        >/dev/null
    cmake --build build-fuzz --parallel 2 --target fuzz
    ;;
*)
    echo "usage: scripts/build.sh [asan|fuzz]" >&2
    exit 2
    ;;
esac
