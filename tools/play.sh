#!/usr/bin/env bash
# Builds the game (release) and starts it: a window where a display exists, headless otherwise.
# Installs missing packages first (tools/setup.sh). Arguments go to the game, e.g.
#   tools/play.sh --seed 3
#   tools/play.sh --headless --script content/scripts/smoke.kks
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/tools/setup.sh"

cores="$(nproc)"
jobs=$(( cores < 8 ? cores : 8 ))  # parallel compilers are memory-hungry
build="${KK_BUILD_ROOT:-$repo/build}/release"  # shared with tools/test.sh

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$jobs" --target kestrune-keys
exec "$build/kestrune-keys" "$@"
