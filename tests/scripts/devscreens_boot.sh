#!/usr/bin/env bash
# The developer and checklist screens reached from the developer menu on the real window path:
# each pinned state is entered by itself, its frame read back from a virtual X server must
# show the screen's own drawing, and the game ends cleanly with no assertion.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"

# pinned state, its number, and the check: "grey" for the palette test's clear colour with the
# hero on it, "lit" for light texts on black, "any" for a screen that only has to run (the
# rival screen's sample table is empty: its one line sits at the lower edge).
while read -r pin state check; do
  xboot_pin "$pin"
  log="$work/log_$state.txt"
  xboot_start "$log" "$state" -devmenu
  TB_SCREEN_CHECK="$check" xboot_watch "$log" <<'PY' || { echo "state $state: nothing of the screen drawn"; exit 1; }
import os
import sys
import xwd

kind = os.environ['TB_SCREEN_CHECK']
last = {}

def check(rows):
    grey = lit = other = 0
    for row in rows:
        for (r, g, b) in row:
            if (r, g, b) == (0x70, 0x70, 0x70):
                grey += 1
            elif max(r, g, b) > 100:
                lit += 1
            else:
                other += 1
    last.update(grey=grey, lit=lit, other=other)
    if kind == "grey":
        return grey > (grey + lit + other) // 2 and lit > 20
    if kind == "any":
        return True
    return lit > 50

ok = xwd.watch(check, int(sys.argv[1]), step=2)
print(kind, last)
sys.exit(0 if ok else 1)
PY
  xboot_stop "$log"
done <<'LIST'
Utils|Palette#Test 338 grey
Utils|Money#Totals 330 lit
Utils|Rival#Util 339 any
Menus|Menu#Achievements 297 lit
LIST
echo "ok"
