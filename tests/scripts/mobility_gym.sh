#!/usr/bin/env bash
# The mobility gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Mobility#Gym" pinned), its frames read back from a virtual X server: the first hero
# is built for the player type and stands on the gym's ground, which is drawn.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Gyms|Mobility#Gym"
xboot_start "$work/log.txt" 0 -devmenu
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

# The gym's ground tile colour (tools/sample/tbSampleMobilityGym.h) as red, green, blue.
ground = (0x70, 0x60, 0x50)

def check(rows):
    frame = [p for row in rows for p in row]
    return sum(1 for p in frame if xwd.near(p, ground, 24)) > len(frame) // 50

if not xwd.watch(check, int(sys.argv[1]), step=8):
    sys.exit("the gym's ground is not drawn")
PY
xboot_stop "$work/log.txt"
if grep -q "hero GorvinRuzeze is not registered\|no animation bundle \"player/GorvinRuzeze" "$work/log.txt"; then
  cat "$work/log.txt"; echo "the first hero was not built"; exit 1
fi
echo "the first hero stands in the mobility gym"
