#!/usr/bin/env bash
# The simple gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Simple#Gym" pinned), its frames read back from a virtual X server for a few
# seconds: the storm keeps the ground and the hills black between strikes, and a strike lights
# the sky and the clouds white and shows the hills in their own colour.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Gyms|Simple#Gym"
xboot_start "$work/log.txt" 9 -devmenu
# Past the fade-in, then frames for longer than the longest wait between strikes.
sleep 1.5
for i in $(seq -w 1 60); do
  xwd -root -silent -out "$work/f$i.xwd"
  sleep 0.08
done
xboot_stop "$work/log.txt"

PYTHONPATH="$here/lib" python3 - "$work"/f*.xwd <<'PY' || { cat "$work/log.txt"; exit 1; }
import sys
import xwd

def near(p, rgb, tol=24):
    return all(abs(p[i] - rgb[i]) <= tol for i in range(3))

# The gym's hill colour (tools/sample/tbSampleSimpleGym.h) as red, green, blue.
hills = (0x50, 0x80, 0x30)
lit, dark = 0, 0
for path in sys.argv[1:]:
    frame = [p for row in xwd.load(path, 8) for p in row]
    green = sum(1 for p in frame if near(p, hills))
    white = sum(1 for p in frame if min(p) >= 200)
    if green > len(frame) // 50 and white > len(frame) // 20:
        lit += 1
    elif green == 0:
        dark += 1
print(f"{lit} lit frames, {dark} dark frames of {len(sys.argv) - 1}")
if lit == 0:
    sys.exit("no strike lit the sky and the hills")
if dark == 0:
    sys.exit("the hills were never dark between strikes")
PY
echo "the storm darkens the scenery and its strikes light it"
