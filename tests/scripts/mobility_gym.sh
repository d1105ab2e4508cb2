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
sleep 2.0
for i in 1 2 3; do
  xwd -root -silent -out "$work/f$i.xwd"
  sleep 0.2
done
xboot_stop "$work/log.txt"
if grep -q "hero GorvinRuzeze is not registered\|no animation bundle \"player/GorvinRuzeze" "$work/log.txt"; then
  cat "$work/log.txt"; echo "the first hero was not built"; exit 1
fi

PYTHONPATH="$here/lib" python3 - "$work"/f*.xwd <<'PY' || { cat "$work/log.txt"; exit 1; }
import sys
import xwd

def near(p, rgb, tol=24):
    return all(abs(p[i] - rgb[i]) <= tol for i in range(3))

# The gym's ground tile colour (tools/sample/tbSampleMobilityGym.h) as red, green, blue.
ground = (0x70, 0x60, 0x50)
shown = 0
for path in sys.argv[1:]:
    frame = [p for row in xwd.load(path, 8) for p in row]
    if sum(1 for p in frame if near(p, ground)) > len(frame) // 50:
        shown += 1
print(f"the ground is drawn in {shown} of {len(sys.argv) - 1} frames")
if shown == 0:
    sys.exit("the gym's ground is not drawn")
PY
echo "the first hero stands in the mobility gym"
