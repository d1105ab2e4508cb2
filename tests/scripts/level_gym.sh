#!/usr/bin/env bash
# The level gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Level#Gym" pinned), its frames read back from a virtual X server: the decor tiles,
# the gear and the torches are drawn, the toggle box has shown its layer and hidden the other,
# the line triggers and the hide entity keep their layers hidden, and the cloud layer bobs; the
# bonus warp bobs, the flip doors stand, and the ghost room without ghosts has lit its layers.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Gyms|Level#Gym"
xboot_start "$work/log.txt" 8 -devmenu
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

# The gym's colours (tools/sample/tbSampleLevelGym.h) as red, green, blue.
colours = {
    'flame': (0xff, 0x90, 0x10), 'gear': (0x80, 0xa0, 0xc0), 'cloud': (0xf0, 0xf0, 0xf0),
    'hills': (0x50, 0x70, 0x30), 'toggle on': (0x20, 0xe0, 0xe0), 'toggle off': (0xc8, 0x38, 0x70),
    'line': (0xe0, 0x20, 0xe0), 'hidden': (0xe0, 0xe0, 0x20),
    # tools/sample/tbSampleWarpBundles.h and tbSampleWarpGym.h
    'warp': (0xff, 0xd0, 0x40), 'door': (0xc0, 0x60, 0x20), 'ghost lit': (0xa0, 0xf0, 0x20),
    'ghost dark': (0x20, 0x30, 0x50),
}
shown = ('flame', 'gear', 'cloud', 'hills', 'toggle on', 'warp', 'door', 'ghost lit')
hidden = ('toggle off', 'line', 'hidden', 'ghost dark')

def rows_of(found, name):
    return tuple(sorted({y for _, y in found[name]}))

# Past the fade-in and the ghost room's first check, which count game time, the first frame
# with everything drawn is the reference: what must stay hidden is hidden there. Later frames
# must show the clouds moved, and the warp at more than one height (frames either side of the
# bob's top find it level once, never every time).
reference = {}
warp_rows = set()
failed = []

def check(rows):
    found = xwd.classify(rows, colours)
    if not reference:
        counts = {name: len(found[name]) for name in colours}
        if any(counts[name] < 50 for name in shown):
            return False
        print(counts)
        failed.extend(name for name in hidden if counts[name] > 0)
        if failed:
            print('should be hidden:', failed)
            return True
        reference['cloud'] = rows_of(found, 'cloud')
        warp_rows.add(rows_of(found, 'warp'))
        return False
    warp_rows.add(rows_of(found, 'warp'))
    if rows_of(found, 'cloud') != reference['cloud']:
        reference['clouds moved'] = True
    return 'clouds moved' in reference and len(warp_rows) > 1

if not xwd.watch(check, int(sys.argv[1])):
    if not reference:
        print('not everything was drawn')
    else:
        if 'clouds moved' not in reference:
            print('the clouds did not move')
        if len(warp_rows) < 2:
            print('the warp did not bob')
    sys.exit(1)
sys.exit(1 if failed else 0)
PY
xboot_stop "$work/log.txt"
echo "ok"
