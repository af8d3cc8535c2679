#!/usr/bin/env bash
# The window's launch benchmark: wall clock from starting the process to its first presented
# frame, for tools/bare_window (the same SDL window and OpenGL ES 3 context, one cleared frame)
# and for the game on a fresh save (also to the first frame that shows the board). Prints the
# median of RUNS launches of each and the ratio. Without a display it runs itself under Xvfb
# with Mesa's software renderer. Launches alternate and leave a pause between them (PAUSE
# seconds, default 0.5), so no launch starts while the display server still tears down the
# previous one's connection. The bare window's launches and the game's board launches also mark
# their start-up moments (KK_LAUNCH_TRACE), and each round prints their median moments after the
# launch side by side, the bare window's under the game's names for the same moments.
# Pin it off the reserved cores and note the load: taskset -c 2-14 tools/launch_bench.sh
#     tools/launch_bench.sh [BUILD_DIR] [RUNS] [ROUNDS]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$repo/build/release}"
runs="${2:-11}"
rounds="${3:-3}"
pause="${PAUSE:-0.5}"
if [ -z "${DISPLAY:-}" ] && [ -z "${KK_BENCH_XVFB:-}" ]; then
  exec env KK_BENCH_XVFB=1 xvfb-run -a -s "-screen 0 1080x1920x24" "$0" "$build" "$runs" "$rounds"
fi
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# launch TAG COMMAND...: milliseconds from the launch to the line "TAG <epoch ns>". The
# start-up moments the program marks on standard error (KK_LAUNCH_TRACE) go to the file
# $phases, in milliseconds after the launch ("name ms" lines).
launch() {
  local tag="$1"
  shift
  local start end
  start=$(date +%s%N)
  end=$("$@" 2>"$scratch/trace" | awk -v tag="$tag" '$1 == tag { print $2; exit }')
  # A moment marked more than once (each step before the first frame) counts at its last mark.
  awk -v s="$start" '$1 == "launch-phase" { if (!($2 in ms)) order[++n] = $2; ms[$2] = ($3 - s) / 1000000 }
       END { for (i = 1; i <= n; ++i) printf "%s %d\n", order[i], ms[order[i]] }' \
    "$scratch/trace" >>"$phases"
  echo $(((end - start) / 1000000))
}

# The median moment of each phase in FILE ("name median" lines).
phase_medians() {
  awk '!($1 in seen) { seen[$1] = 1; order[++n] = $1 } { v[$1] = v[$1] " " $2 }
       END { for (i = 1; i <= n; ++i) print order[i], v[order[i]] }' "$1" |
    while read -r name values; do
      echo "$name $(printf '%s\n' $values | median)"
    done
}

# The game's start-up moments in time order, beside the bare window's moments of the same name.
phase_table() {
  phase_medians "$scratch/bare-phases" >"$scratch/bare-medians"
  printf '    %-24s %6s %6s\n' "moment (ms after launch)" bare game
  phase_medians "$scratch/phases" | sort -s -n -k2 | while read -r name ms; do
    printf '    %-24s %6s %6s\n' "$name" \
      "$(awk -v n="$name" '$1 == n { print $2 }' "$scratch/bare-medians")" "$ms"
  done
}

# Timing figures depend on the cores the launches may use (Mesa's software renderer starts a
# thread per core) and on what else runs: say both.
echo "cores: $(nproc) usable ($(taskset -cp $$ 2>/dev/null | sed 's/.*: //')); load: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  bare=() game=() world=()
  : >"$scratch/phases"
  : >"$scratch/bare-phases"
  for _ in $(seq "$runs"); do
    sleep "$pause"
    phases="$scratch/bare-phases"
    bare+=("$(KK_LAUNCH_TRACE=1 launch first-frame-epoch-ns "$build/bare_window")")
    rm -rf "$scratch/save"
    sleep "$pause"
    phases=/dev/null
    game+=("$(launch first-frame-epoch-ns "$build/kestrune-keys" --frames 30 --report-fps --quiet --save-dir "$scratch/save")")
    rm -rf "$scratch/save"
    sleep "$pause"
    phases="$scratch/phases"
    world+=("$(KK_LAUNCH_TRACE=1 launch first-world-frame-epoch-ns "$build/kestrune-keys" --frames 30 --report-fps --quiet --save-dir "$scratch/save")")
  done
  b=$(printf '%s\n' "${bare[@]}" | median)
  g=$(printf '%s\n' "${game[@]}" | median)
  w=$(printf '%s\n' "${world[@]}" | median)
  echo "round $round of $rounds, medians of $runs launches:"
  echo "  bare window, first frame:         ${b} ms  (runs: ${bare[*]})"
  echo "  game, first frame:                ${g} ms  (runs: ${game[*]})"
  echo "  game, first frame with the board: ${w} ms  (runs: ${world[*]})"
  awk -v b="$b" -v g="$g" -v w="$w" 'BEGIN { printf "  ratio to bare: first frame %.2fx, board %.2fx (target within 1.2x)\n", g / b, w / b }'
  echo "  start-up moments, medians (the bare window's launches beside the game's board launches):"
  phase_table
done
echo "load at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
