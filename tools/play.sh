#!/usr/bin/env bash
# Builds the game (the release preset's "play" build: the game only) and starts it: a window
# where a display exists, headless otherwise. Installs missing packages first (tools/setup.sh).
# Arguments go to the game, e.g.
#   tools/play.sh --seed 3
#   tools/play.sh --headless --script content/scripts/smoke.kks
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/tools/setup.sh"
cd "$repo"

cores="$(nproc)"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$((cores < 8 ? cores : 8))}"  # compilers are memory-hungry

cmake --preset release >/dev/null
cmake --build --preset play
exec build/release/kestrune-keys "$@"
