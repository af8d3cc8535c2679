#!/usr/bin/env bash
# Builds the libFuzzer targets through the fuzz preset (clang, -fsanitize=fuzzer,address,undefined;
# build/fuzz) and runs each one on a copy of its seed corpus (fuzz/corpus/<target>) for SECONDS
# (default 15, so the dozen targets stay under three minutes together). A crash, a sanitizer
# report, a leak, a hang (10 s on one input) or running out of memory fails the run; the input
# that found it is kept under <build>/fuzz-runs/<target>/. Prints each target's figures.
#   tools/fuzz.sh [SECONDS]
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-15}"
build="$repo/build/fuzz"
cores="$(nproc)"
jobs=$((cores < 8 ? cores : 8))  # parallel compilers are memory-hungry
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$jobs}"
cd "$repo"

if ! command -v clang++ >/dev/null; then
  echo "tools/fuzz.sh: clang++ is missing (tools/setup.sh installs clang)" >&2
  exit 1
fi
echo "=== fuzz: configure and build ($build)"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

runs="$build/fuzz-runs"
status=0
summaries=()
for seeds in "$repo"/fuzz/corpus/*/; do
  target="$(basename "$seeds")"
  work="$runs/$target"
  rm -rf "$work"
  mkdir -p "$work/corpus"
  cp -r "$seeds". "$work/corpus/"
  dict=()
  [ "$target" = fuzz_script_parser ] || dict=(-dict="$repo/fuzz/json.dict")
  echo "=== fuzz: $target for ${seconds}s"
  rc=0
  (cd "$work" && "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$work/" "${dict[@]}" corpus) >"$work/log.txt" 2>&1 || rc=$?
  done_line="$(grep -E '^#[0-9]+[[:space:]]+DONE' "$work/log.txt" | tail -n 1 || true)"
  if [ "$rc" -ne 0 ]; then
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
