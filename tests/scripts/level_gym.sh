#!/usr/bin/env bash
# The level gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Level#Gym" pinned), its frame read back from a virtual X server: the decor tiles,
# the gear and the torches are drawn, the toggle box has shown its layer and hidden the other,
# the line triggers and the hide entity keep their layers hidden, and the cloud layer bobs; the
# bonus warp bobs, the flip doors stand, and the ghost room without ghosts has lit its layers.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Gyms|Level#Gym"
xboot_start "$work/log.txt" 8 -devmenu
# Past the fade-in and the ghost room's first check, which count game time: on a loaded machine
# the software renderer's frames come slowly, so look until the ghost room is lit (at most 20 s),
# then take a second frame a little later to see the clouds move.
sleep 2.0
for _ in $(seq 1 18); do
  xwd -root -silent -out "$work/a.xwd"
  PYTHONPATH="$here/lib" python3 - "$work/a.xwd" <<'PY' && break
import sys
from xwd import load
lit = sum(1 for row in load(sys.argv[1]) for p in row if all(abs(p[i] - (0xa0, 0xf0, 0x20)[i]) <= 6 for i in range(3)))
sys.exit(0 if lit >= 50 else 1)
PY
  sleep 1.0
done
sleep 0.7
xwd -root -silent -out "$work/b.xwd"
sleep 0.3
xwd -root -silent -out "$work/c.xwd"
xboot_stop "$work/log.txt"

PYTHONPATH="$here/lib" python3 - "$work/a.xwd" "$work/b.xwd" "$work/c.xwd" <<'PY' || { cat "$work/log.txt"; exit 1; }
import sys
from xwd import load

def count(rows, rgb):
    return sum(1 for row in rows for p in row if all(abs(p[i] - rgb[i]) <= 6 for i in range(3)))

# The gym's colours (tools/sample/tbSampleLevelGym.h) as red, green, blue.
colours = {
    'flame': (0xff, 0x90, 0x10), 'gear': (0x80, 0xa0, 0xc0), 'cloud': (0xf0, 0xf0, 0xf0),
    'hills': (0x50, 0x70, 0x30), 'toggle on': (0x20, 0xe0, 0xe0), 'toggle off': (0xc8, 0x38, 0x70),
    'line': (0xe0, 0x20, 0xe0), 'hidden': (0xe0, 0xe0, 0x20),
    # tools/sample/tbSampleWarpBundles.h and tbSampleWarpGym.h
    'warp': (0xff, 0xd0, 0x40), 'door': (0xc0, 0x60, 0x20), 'ghost lit': (0xa0, 0xf0, 0x20),
    'ghost dark': (0x20, 0x30, 0x50),
}
a, b, c = load(sys.argv[1]), load(sys.argv[2]), load(sys.argv[3])
counts = {name: count(a, rgb) for name, rgb in colours.items()}
print(counts)
ok = True
for name in ('flame', 'gear', 'cloud', 'hills', 'toggle on', 'warp', 'door', 'ghost lit'):
    if counts[name] < 50:
        print('not drawn:', name); ok = False
for name in ('toggle off', 'line', 'hidden', 'ghost dark'):
    if counts[name] > 0:
        print('should be hidden:', name); ok = False
def rows_of(rows, name):
    return [y for y, row in enumerate(rows) if any(all(abs(p[i] - colours[name][i]) <= 6 for i in range(3)) for p in row)]
if rows_of(a, 'cloud') == rows_of(b, 'cloud'):
    print('the clouds did not move'); ok = False
# Two frames either side of the bob's top (or bottom) find the warp at one height: a third frame
# a little later cannot be level with both.
if rows_of(a, 'warp') == rows_of(b, 'warp') == rows_of(c, 'warp'):
    print('the warp did not bob'); ok = False
sys.exit(0 if ok else 1)
PY
echo "ok"
