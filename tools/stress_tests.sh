#!/usr/bin/env bash
# Runs every test that opens a window, sends a signal, kills a process or starts one (the game's
# executable, a fork of the test, a browser) RUNS times in each build, under one Xvfb display per
# pass as CI has, in two passes: on two cores (the smallest machine CI may get) and on every core this script may
# use, as many at once as there are cores. Each run is its own process, so one run's state never
# reaches the next. Prints, per build, pass and test: how many runs passed, failed and hung (the
# test main's watchdog stopped it, or it outlived STRESS_TIMEOUT); the logs of the runs that did
# not pass are kept under build/<build>/stress/.
#     tools/stress_tests.sh [RUNS] [BUILD...]      (default: 10 runs, release and asan)
# The cores are this script's own: pin it to spare the others on a shared machine, e.g.
#     taskset -c 8-13 tools/stress_tests.sh 30     (two cores: 8,9; every core: 8-13)
# STRESS_NO_BUILD=1 runs what is built; STRESS_PASSES="two all" picks the passes; a run still
# going after STRESS_TIMEOUT seconds (600) is killed and counts as hung. Exits 1 when any run
# did not pass.
set -euo pipefail

# --one DIR BINARY TEST OUT_DIR RUN: one run of one test (the passes below start it through
# xargs); prints "TEST pass", "TEST fail" or "TEST hang", and keeps the log of a run that failed.
if [ "${1:-}" = --one ]; then
  dir="$2" binary="$3" test="$4" log="$5/$(echo "$4" | tr / _).$6.log" rc=0
  (cd "$dir" && timeout -s KILL "${STRESS_TIMEOUT:-600}" "./$binary" --gtest_filter="$test" \
      --gtest_color=no) >"$log" 2>&1 </dev/null || rc=$?
  if [ "$rc" -eq 0 ] && grep -q '^\[  PASSED  \] 1 test' "$log"; then
    echo "$test pass"
    rm -f "$log"
  elif [ "$rc" -eq 137 ] || grep -q '^\*\*\* test watchdog:' "$log"; then
    echo "$test hang"
  else
    echo "$test fail"
  fi
  exit 0
fi

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
runs="${1:-10}"
shift || true
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(release asan)
passes="${STRESS_PASSES:-two all}"

# The suites' tests that do such things, as gtest filters per test binary.
filters=(
  "frontend_tests:*"
  "game_tests:KillTest.*:KilledAutoplay.*:KilledRuns.*:HostileContent.*"
  "headless_tests:AppTest.*:StopSignalTest.*"
  "simulation_tests:*"
  "engine_tests:XdgOsTest.*:SqliteSaveStoreTest.AKilled*:SqliteSaveStoreTest.ALeftover*:SqliteSaveStoreTest.AnIntactSave*"
)

export LIBGL_ALWAYS_SOFTWARE=1

# The cores this script may use, one per line.
cpus() {
  taskset -cp $$ | sed 's/.*: //' | tr ',' '\n' | while IFS=- read -r from to; do
    seq "$from" "${to:-$from}"
  done
}
mapfile -t all_cpus < <(cpus)
two_cpus="${all_cpus[0]},${all_cpus[1]:-${all_cpus[0]}}"
every_cpu="$(IFS=,; echo "${all_cpus[*]}")"

status=0
for build in "${builds[@]}"; do
  dir="$repo/build/$build"
  if [ -z "${STRESS_NO_BUILD:-}" ]; then
    echo "=== $build: configure and build"
    cmake --preset "$build" >/dev/null
    cmake --build --preset "$build" >/dev/null
  fi
  for pass in $passes; do
    case "$pass" in
      two) cores="$two_cpus" ;;
      all) cores="$every_cpu" ;;
      *) echo "unknown pass $pass (two, all)" >&2; exit 2 ;;
    esac
    jobs=$(($(echo "$cores" | tr ',' '\n' | sort -u | wc -l)))
    out="$dir/stress/$pass"
    rm -rf "$out"
    mkdir -p "$out"
    # The work list: every selected test RUNS times, shuffled so neighbours differ each run.
    for entry in "${filters[@]}"; do
      binary="${entry%%:*}"
      [ -x "$dir/$binary" ] || continue
      "$dir/$binary" --gtest_list_tests --gtest_filter="${entry#*:}" |
        awk -v b="$binary" '/^[^ ]/ { suite = $1 } /^  / { print b, suite $1 }'
    done >"$out/tests.txt"
    for i in $(seq "$runs"); do
      awk -v i="$i" '{ print $1, $2, i }' "$out/tests.txt"
    done | shuf >"$out/work.txt"
    echo "=== $build, $pass cores ($cores, $jobs at once): $(wc -l <"$out/tests.txt") tests x $runs runs"
    start=$SECONDS
    # One display for the pass, on the pass's cores too. Each line of results.txt: test outcome.
    awk -v d="$dir" -v o="$out" '{ print d, $1, $2, o, $3 }' "$out/work.txt" |
      taskset -c "$cores" xvfb-run -a -s "-screen 0 1080x1920x24" \
        xargs -P "$jobs" -L 1 bash "$self" --one >"$out/results.txt"
    echo "    $((SECONDS - start)) s"
    awk '{ n[$1]++; c[$1, $2]++ }
         END { for (t in n) printf "    %-100s %4d passed %4d failed %4d hung\n", t, c[t, "pass"], c[t, "fail"], c[t, "hang"] }' \
      "$out/results.txt" | sort >"$out/summary.txt"
    awk '{ c[$2]++ } END { printf "    all: %d passed, %d failed, %d hung\n", c["pass"], c["fail"], c["hang"] }' \
      "$out/results.txt" | tee "$out/total.txt"
    if [ "$(wc -l <"$out/results.txt")" -ne "$(wc -l <"$out/work.txt")" ]; then
      echo "    only $(wc -l <"$out/results.txt") of $(wc -l <"$out/work.txt") runs reported"
      status=1
    fi
    if grep -v ' 0 failed    0 hung' "$out/summary.txt"; then
      status=1
    else
      echo "    every test passed every run"
    fi
  done
done
exit "$status"
