#!/usr/bin/env bash
# Builds the game twice, release and AddressSanitizer + UndefinedBehaviorSanitizer, and runs the
# whole test suite in both with ctest. Installs missing packages first (tools/setup.sh).
# Exits non-zero when a build or a test fails; prints each suite's ctest summary at the end.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$repo/tools/setup.sh"

cores="$(nproc)"
jobs=$(( cores < 8 ? cores : 8 ))  # parallel compilers are memory-hungry

# Window tests need a display; give them a virtual portrait one where there is none. They draw
# with Mesa's software renderer (LIBGL_ALWAYS_SOFTWARE) and skip themselves without a display.
ctest_prefix=()
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  ctest_prefix=(xvfb-run -a -s "-screen 0 1080x1920x24")
fi
export LIBGL_ALWAYS_SOFTWARE="${LIBGL_ALWAYS_SOFTWARE:-1}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# Build folders: $KK_BUILD_ROOT/release and $KK_BUILD_ROOT/asan (default: build/ in the repository).
build_root="${KK_BUILD_ROOT:-$repo/build}"

summaries=()
status=0

# run_suite NAME BUILD_DIR CMAKE_ARGS...
run_suite() {
  local name="$1" dir="$2"
  shift 2
  echo "=== $name: configure and build ($dir)"
  if ! cmake -S "$repo" -B "$dir" "$@" >/dev/null || ! cmake --build "$dir" -j"$jobs"; then
    summaries+=("$name: BUILD FAILED")
    status=1
    return
  fi
  echo "=== $name: tests"
  local log="$dir/ctest-summary.log"
  local rc=0
  (cd "$dir" && "${ctest_prefix[@]}" ctest --output-on-failure -j"$jobs") 2>&1 | tee "$log" || rc=$?
  [ "$rc" -eq 0 ] || status=1
  local line
  line="$(grep -E 'tests passed|tests failed' "$log" | tail -n 1 || true)"
  summaries+=("$name: ${line:-no ctest summary (ctest exited with $rc)}")
  while IFS= read -r failed; do summaries+=("$name:   $failed"); done < <(grep -E '^\s+[0-9]+ - .*\((Failed|Timeout|SEGFAULT|Subprocess aborted|Exception|Not Run)' "$log" || true)
}

run_suite "release" "$build_root/release" -DCMAKE_BUILD_TYPE=Release
run_suite "asan+ubsan" "$build_root/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKK_SANITIZE=ON -DKK_BENCH=OFF

echo
echo "=== Summary"
for s in "${summaries[@]}"; do echo "$s"; done
exit "$status"
