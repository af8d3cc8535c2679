#!/usr/bin/env bash
# Builds the libFuzzer targets through the fuzz build preset (the asan preset's build, build/asan:
# clang, the libraries with -fsanitize=address,undefined and libFuzzer's coverage, the targets
# linked with -fsanitize=fuzzer) and runs each one on a copy of its seed corpus
# (fuzz/corpus/<target>) for SECONDS (default 15), as many at once as there are cores (at most
# four), each on a core of its own. A crash, a sanitizer report, a leak, a hang (10 s on one input)
# or running out of memory fails the run; the input that found it is kept under
# <build>/fuzz-runs/<target>/. Prints each target's figures.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-15}"
build="$repo/build/asan"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))  # parallel compilers are memory-hungry
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
runners=$((cores < 4 ? cores : 4))
cd "$repo"

if ! command -v clang++ >/dev/null; then
  echo "tools/fuzz.sh: clang++ is missing (tools/setup.sh installs clang)" >&2
  exit 1
fi
echo "=== fuzz: configure and build ($build)"
cmake --preset asan >/dev/null
cmake --build --preset fuzz

runs="$build/fuzz-runs"
# run_target TARGET: one bounded run on a fresh copy of the seeds; its exit code in rc.txt.
run_target() {
  local target="$1" work="$runs/$1" dict=() rc=0
  rm -rf "$work"
  mkdir -p "$work/corpus"
  cp -r "$repo/fuzz/corpus/$target/." "$work/corpus/"
  [ "$target" = fuzz_script_parser ] || dict=(-dict="$repo/fuzz/json.dict")
  (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" corpus) >"$work/log.txt" 2>&1 || rc=$?
  echo "$rc" >"$work/rc.txt"
}

targets=()
for seeds in "$repo"/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$runners" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  echo "=== fuzz: $target for ${seconds}s"
  run_target "$target" &
  running=$((running + 1))
done
wait

status=0
summaries=()
for target in "${targets[@]}"; do
  work="$runs/$target"
  rc="$(cat "$work/rc.txt" 2>/dev/null || echo "no exit code")"
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log.txt" | tail -n 1 || true)"
  if [ "$rc" != 0 ]; then
    status=1
    summaries+=("$target: FAILED (exit $rc): see $work/log.txt")
    tail -n 40 "$work/log.txt"
  else
    summaries+=("$target: ${done_line:-no summary}")
  fi
done

echo
echo "=== fuzz summary (${seconds}s per target)"
for s in "${summaries[@]}"; do echo "$s"; done
exit "$status"
