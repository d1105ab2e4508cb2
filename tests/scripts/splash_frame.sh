#!/usr/bin/env bash
# Boots the full-collection edition on a virtual X server through the real window path, grabs
# the window once the splash state runs and checks that something was drawn on it (the splash
# screen's text), not just a cleared frame; then shuts the game down with SIGTERM.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_start "$work/log.txt" 288
sleep 1.5
xwd -root -silent -out "$work/screen.xwd"
xboot_stop "$work/log.txt"

PYTHONPATH="$here/lib" python3 - "$work/screen.xwd" <<'PY' || { cat "$work/log.txt"; exit 1; }
import sys
import xwd
bright = sum(1 for row in xwd.load(sys.argv[1]) for p in row if sum(p) > 300)
print("bright pixels:", bright)
sys.exit(0 if bright > 50 else 1)
PY
