#!/usr/bin/env bash
# The simple gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Simple#Gym" pinned), its frames read back from a virtual X server: the storm keeps
# the ground and the hills black between strikes, and a strike lights the sky and the clouds
# white and shows the hills in their own colour.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Gyms|Simple#Gym"
xboot_start "$work/log.txt" 9 -devmenu
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

# The gym's hill colour (tools/sample/tbSampleSimpleGym.h) as red, green, blue.
hills = (0x50, 0x80, 0x30)
seen = {'lit': 0, 'dark after a strike': 0}

# A frame still fading in has no hills in their colour either, so the dark frame that counts is
# one after a strike: strikes come only once the level runs.
def check(rows):
    frame = [p for row in rows for p in row]
    green = sum(1 for p in frame if xwd.near(p, hills, 24))
    white = sum(1 for p in frame if min(p) >= 200)
    if green > len(frame) // 50 and white > len(frame) // 20:
        seen['lit'] += 1
    elif green == 0 and seen['lit']:
        seen['dark after a strike'] += 1
    return seen['lit'] > 0 and seen['dark after a strike'] > 0

ok = xwd.watch(check, int(sys.argv[1]), step=8)
print(seen)
if not ok:
    sys.exit('no strike lit the sky and the hills' if not seen['lit'] else 'the hills were never dark between strikes')
PY
xboot_stop "$work/log.txt"
echo "the storm darkens the scenery and its strikes light it"
