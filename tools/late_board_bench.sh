#!/usr/bin/env bash
# The window's frame-rate benchmark on a late board: half an hour of headless autoplay (seed 2)
# fills a save, then the window plays on from it for 1200 frames at 540 x 960 and reports its
# frames per second. Without a display it runs itself under Xvfb with Mesa's software renderer,
# the slowest place the game is drawn; the aim there is 60 frames per second or more.
#     tools/late_board_bench.sh [BUILD_DIR] [WIDTH HEIGHT]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build/release}"
width="${2:-540}"
height="${3:-960}"
if [ -z "${DISPLAY:-}" ] && [ -z "${KK_BENCH_XVFB:-}" ]; then
  exec env KK_BENCH_XVFB=1 xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" "$width" "$height"
fi
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT

"$build/kestrune-keys" --headless --autoplay --seconds 1800 --seed 2 --save-dir "$save" --quiet >/dev/null
"$build/kestrune-keys" --autoplay --frames 1200 --report-fps --save-dir "$save" --quiet \
  --width "$width" --height "$height" 2>&1 | grep '^Window:'
