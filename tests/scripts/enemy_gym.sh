#!/usr/bin/env bash
# The enemy gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Enemy#Gym" pinned), its frames read back from a virtual X server: the camera opens
# on the room of the first enemies, they are drawn, and the hopping and walking ones move.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Gyms|Enemy#Gym"
xboot_start "$work/log.txt" 7 -devmenu
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

# The enemies' colours (tools/sample/tbSampleEnemies.h) as red, green, blue.
colours = {
    'beetle': (0xc0, 0x80, 0x20), 'amphibian': (0x40, 0xc0, 0x40), 'barrel': (0x90, 0x50, 0x20),
    'jouster': (0xa0, 0xa0, 0xa0), 'crab': (0xe0, 0x40, 0x40), 'wolf': (0x70, 0x60, 0x60),
}
most = {name: 0 for name in colours}
first = {}
moved = set()

def check(rows):
    for name, seen in xwd.classify(rows, colours).items():
        most[name] = max(most[name], len(seen))
        # A hero entering the room may set some off (the jouster charges), and a charging jouster
        # may already be half out of the view: each is looked for in every frame.
        if seen and name not in first:
            first[name] = seen
        elif seen and seen != first[name]:
            moved.add(name)
    drawn = all(most[name] >= (10 if name == 'jouster' else 20) for name in colours)
    if drawn and len(moved) >= 3:
        print('drawn:', most, 'moved:', sorted(moved))
        return True
    return False

if not xwd.watch(check, int(sys.argv[1])):
    print('drawn:', most, 'moved:', sorted(moved))
    sys.exit(1)
PY
xboot_stop "$work/log.txt"
echo "ok"
