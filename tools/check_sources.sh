#!/usr/bin/env bash
# Fails when a tracked C++ file is not laid out by the project's .clang-format, or includes a
# project header by a parent-relative path (which would step around the layers' include views),
# listing the files. `tools/check_sources.sh --fix` formats them instead.
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
status=0
bad=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted with .clang-format (run tools/check_sources.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  status=1
fi
if git grep -nE '^\s*#\s*include\s*"\.\./' -- '*.cpp' '*.h' >&2; then
  echo "Include project headers from the repository root (\"layer/File.h\"), not by ../ paths." >&2
  status=1
fi
[ "$status" -ne 0 ] || echo "sources: ${#files[@]} C++ files formatted, includes by layer path"
exit "$status"
