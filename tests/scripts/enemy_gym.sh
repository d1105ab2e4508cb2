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
sleep 1.2
xwd -root -silent -out "$work/a.xwd"
sleep 0.5
xwd -root -silent -out "$work/b.xwd"
xboot_stop "$work/log.txt"

PYTHONPATH="$here/lib" python3 - "$work/a.xwd" "$work/b.xwd" <<'PY' || { cat "$work/log.txt"; exit 1; }
import sys
from xwd import load

def near(p, rgb):
    return all(abs(p[i] - rgb[i]) <= 6 for i in range(3))

# The enemies' colours (tools/sample/tbSampleEnemies.h) as red, green, blue.
colours = {
    'beetle': (0xc0, 0x80, 0x20), 'amphibian': (0x40, 0xc0, 0x40), 'barrel': (0x90, 0x50, 0x20),
    'jouster': (0xa0, 0xa0, 0xa0), 'crab': (0xe0, 0x40, 0x40), 'wolf': (0x70, 0x60, 0x60),
}
a, b = load(sys.argv[1]), load(sys.argv[2])
def where(rows, rgb):
    return [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if near(p, rgb)]
ok = True
moved = 0
for name, rgb in colours.items():
    pa, pb = where(a, rgb), where(b, rgb)
    print(name, len(pa), len(pb))
    # A hero entering the room may set some off (the jouster charges): seen in either frame,
    # and a charging jouster may already be half out of the view.
    if max(len(pa), len(pb)) < (10 if name == 'jouster' else 20):
        print('not drawn:', name); ok = False
    if pa and pb and set(pa) != set(pb):
        moved += 1
if moved < 3:
    print('too few enemies moved:', moved); ok = False
sys.exit(0 if ok else 1)
PY
echo "ok"
