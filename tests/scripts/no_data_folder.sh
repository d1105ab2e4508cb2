#!/usr/bin/env bash
# Without a data folder beside the executable the boot stops on the "ok" assertion (exit 255).
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cp "$build/bin/game" "$work/bin/game"
rc=0
(cd "$work" && SDL_VIDEODRIVER=dummy TB_HEADLESS=1 XDG_DATA_HOME="$work/home" ./bin/game) >"$work/log.txt" 2>&1 || rc=$?
if [ "$rc" -ne 255 ]; then
    echo "exit code $rc, expected 255"; cat "$work/log.txt"; exit 1
fi
grep -q "if(!(ok))" "$work/log.txt" || { echo "no ok assertion"; cat "$work/log.txt"; exit 1; }
if grep -q "Shutdown" "$work/log.txt"; then echo "shutdown ran after the assertion"; exit 1; fi
echo "ok"
