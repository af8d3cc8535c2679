#!/usr/bin/env bash
# The web build's benchmark: the site's transfer size with gzip, the navigation to the first
# board frame against a bare SDL WebGL 2 page built by the same toolchain (alternating, medians
# of 11), and the frame time on a late board in the browser against the desktop window, both
# under software rendering on the same cores. The late board is half an hour of headless
# autoplay (seed 2) from the release build, played into a save that both then open.
#     tools/web_bench.sh [CORES]      CORES for taskset, "2,3" unless given
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
cores="${1:-2,3}"
tools/web.sh --build-only
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
KK_WEB_LIBS="$(tools/web-libs.sh)" cmake --build --preset web --target bare_web_page >/dev/null
[ -x build/release/kestrune-keys ] || { cmake --preset release >/dev/null && cmake --build --preset release --target kestrune-keys; }
[ -d node_modules/puppeteer-core ] || npm ci --no-audit --no-fund

save="$(mktemp -d)"
trap 'rm -rf "$save"' EXIT
build/release/kestrune-keys --headless --autoplay --seconds 1800 --seed 2 --save-dir "$save" --quiet >/dev/null
frames=600
echo "desktop window on cores $cores (Mesa's software renderer, 540x960, the late board standing):"
LIBGL_ALWAYS_SOFTWARE=1 SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1080x1920x24" \
  taskset -c "$cores" build/release/kestrune-keys --frames "$frames" --report-fps --save-dir "$save" \
  --quiet --width 540 --height 960 2>&1 | grep '^Window:' | head -n 1
echo "browser on cores $cores (chromium's SwiftShader):"
taskset -c "$cores" node bench/web/web_bench.mjs build/web/site build/web/bare --runs 11 \
  --late-save "$save/save.sqlite" --frames "$frames"
