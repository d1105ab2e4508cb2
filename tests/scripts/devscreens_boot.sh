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
  sleep 2.0
  xwd -root -silent -out "$work/screen.xwd"
  xboot_stop "$log"
  PYTHONPATH="$here/lib" python3 - "$work/screen.xwd" "$check" <<'PY' || { cat "$log"; echo "state $state: nothing of the screen drawn"; exit 1; }
import sys
import xwd
grey = lit = other = 0
for row in xwd.load(sys.argv[1], 2):
    for (r, g, b) in row:
        if (r, g, b) == (0x70, 0x70, 0x70):
            grey += 1
        elif max(r, g, b) > 100:
            lit += 1
        else:
            other += 1
print(sys.argv[2], "grey", grey, "lit", lit, "other", other)
if sys.argv[2] == "grey":
    sys.exit(0 if grey > (grey + lit + other) // 2 and lit > 20 else 1)
if sys.argv[2] == "any":
    sys.exit(0)
sys.exit(0 if lit > 50 else 1)
PY
done <<'LIST'
Utils|Palette#Test 338 grey
Utils|Money#Totals 330 lit
Utils|Rival#Util 339 any
Menus|Menu#Achievements 297 lit
LIST
echo "ok"
