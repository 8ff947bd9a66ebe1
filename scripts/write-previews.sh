#!/usr/bin/env bash
# Writes pictures for a person to look at; it checks nothing (the test suite
# does that): every drawn picture with an enlarged contact sheet, each side
# window over the board, and the board with a row in each colour band.
# Usage: scripts/write-previews.sh [build folder, default build] [output folder,
# default <build folder>/previews]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
OUT=${2:-$BUILD/previews}
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  bash scripts/setup.sh
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$BUILD" --target previews
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} "$BUILD/tests/previews" "$OUT"
