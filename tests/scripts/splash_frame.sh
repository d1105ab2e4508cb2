#!/usr/bin/env bash
# Boots the full-collection edition on a virtual X server through the real window path, grabs
# the window once the splash state runs and checks that something was drawn on it (the splash
# screen's text), not just a cleared frame; then shuts the game down with SIGTERM.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_start "$work/log.txt" 288
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

def check(rows):
    bright = sum(1 for row in rows for p in row if sum(p) > 300)
    if bright > 50:
        print("bright pixels:", bright)
        return True
    return False

if not xwd.watch(check, int(sys.argv[1])):
    sys.exit("nothing but the clear colour was drawn")
PY
xboot_stop "$work/log.txt"
