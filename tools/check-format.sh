#!/usr/bin/env bash
# Fails, naming each file, when a tracked C or C++ source differs from the layout in .clang-format.
# `tools/check-format.sh --fix` formats them in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 100 -P "$(nproc)" clang-format -i
  exit 0
fi
# clang-format names a file once per differing line; keep one line per file.
unformatted=$(printf '%s\0' "${files[@]}" | xargs -0 -n 100 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "These files differ from .clang-format (tools/check-format.sh --fix formats them):"
  echo "$unformatted" | sed 's/^/  /'
  exit 1
fi
echo "All ${#files[@]} sources follow .clang-format."
