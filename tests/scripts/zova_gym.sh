#!/usr/bin/env bash
# The king's gym entered through the developer menu's pinned state with the hero option on the
# king (as "./run.sh -devmenu" does with "Gyms|Zova#Gym" pinned and the king chosen), its frames
# read back from a virtual X server: the king is built for his hero type, the gym's ground is
# drawn and so is he.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
printf 'uAutoBootGameState=%s\nuGameType=3\n' "Gyms|Zova#Gym" >"$work/devmenu.txt"
"$build/bin/tool_settings" write "$work/devmenu.txt" "$save/devmenu.bin"
xboot_start "$work/log.txt" 2 -devmenu
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

# The gym's tile colour (tools/sample/tbSampleZovaGym.h) and the king's robe
# (tools/sample/tbSampleZovaHero.cpp) as red, green, blue.
ground = (0xa0, 0x50, 0x20)
robe = (0xfc, 0xb8, 0x00)

def check(rows):
    frame = [p for row in rows for p in row]
    tiles = sum(1 for p in frame if xwd.near(p, ground, 24))
    king = sum(1 for p in frame if xwd.near(p, robe, 40))
    return tiles > len(frame) // 50 and king > 20

if not xwd.watch(check, int(sys.argv[1]), step=8):
    sys.exit("the gym's ground or the king is not drawn")
PY
xboot_stop "$work/log.txt"
if grep -q "hero DoroDoduzu is not registered\|no animation bundle \"playerZova/doroDoduzu" "$work/log.txt"; then
  cat "$work/log.txt"; echo "the king was not built"; exit 1
fi
echo "the king stands in his gym"
