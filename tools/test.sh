#!/usr/bin/env bash
# Builds the game twice, release and AddressSanitizer + UndefinedBehaviorSanitizer, and runs the
# whole test suite in both with ctest, each through its preset (CMakePresets.json describes the
# builds; nothing here adds flags). Installs missing packages first (tools/setup.sh).
# Exits non-zero when a build or a test fails; prints each suite's ctest summary at the end.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/tools/setup.sh"
cd "$repo"

cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))  # parallel compilers are memory-hungry
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$jobs}"

# Window tests need a display; give them a virtual portrait one where there is none. They draw
# with Mesa's software renderer (set by the test presets) and skip themselves without a display.
ctest_prefix=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  ctest_prefix=(xvfb-run -a -s "-screen 0 1080x1920x24")
fi

summaries=()
status=0

# run_suite LABEL PRESET: configure, build and test one preset (build/PRESET).
run_suite() {
  local name="$1" preset="$2" dir="build/$2"
  local start=$SECONDS
  echo "=== $name: configure and build ($dir)"
  if ! cmake --preset "$preset" >/dev/null || ! cmake --build --preset "$preset"; then
    summaries+=("$name: BUILD FAILED")
    status=1
    return
  fi
  local built=$((SECONDS - start))
  echo "=== $name: tests"
  local log="$dir/ctest-summary.log"
  local rc=0
  "${ctest_prefix[@]}" ctest --preset "$preset" 2>&1 | tee "$log" || rc=$?
  [ "$rc" -eq 0 ] || status=1
  local line
  line="$(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true)"
  [ -n "$line" ] || status=1  # a run that ran no test is no pass
  summaries+=("$name: ${line:-no ctest summary (ctest exited with $rc)} (build ${built}s, tests $((SECONDS - start - built))s)")
  while IFS= read -r failed; do summaries+=("$name:   $failed"); done < <(grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)' "$log" || true)
}

# Another build joins CI as a configure, build and test preset in CMakePresets.json and one line
# here (e.g. the fuzz targets with clang in a preset of their own, their bounded runs as tests).
run_suite "release" release
run_suite "asan+ubsan" asan

echo
echo "=== Summary"
for s in "${summaries[@]}"; do echo "$s"; done
exit "$status"
