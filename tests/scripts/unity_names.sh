#!/usr/bin/env bash
# The libraries and the test programs compile in unity batches: no two source files of one
# target may give the same name internal linkage at file scope.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
targets=("$root/engine/src" "$root/src" "$root/tools/lib" "$root/tools/sample")
for folder in "$root"/tests/*/ "$root"/tests/*/*/; do
  [ "$(basename "$folder")" = "support" ] && continue
  compgen -G "$folder*.cpp" > /dev/null && targets+=("$folder")
done
python3 "$root/tests/scripts/lib/unity_names.py" "${targets[@]}"
