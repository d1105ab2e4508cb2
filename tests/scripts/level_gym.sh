#!/usr/bin/env bash
# The level gym entered through the developer menu's pinned state (as "./run.sh -devmenu" does
# with "Gyms|Level#Gym" pinned), its frame read back from a virtual X server: the decor tiles,
# the gear and the torches are drawn, the toggle box has shown its layer and hidden the other,
# the line triggers and the hide entity keep their layers hidden, and the cloud layer bobs.
set -euo pipefail
build="$1"
for tool in Xvfb xwd python3; do
  command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
done
work="$(mktemp -d)"
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/bin"
cp "$build/bin/game" "$work/bin/game"
"$build/bin/tool_sampledata" "$work/data"
export XDG_DATA_HOME="$work/home"
# Mesa's GL driver leaks a few bytes when EGL unloads it; this test is about the level.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
save="$work/home/Tamberlow Games/Gorvin Ruzeze"
mkdir -p "$save"
printf 'uAutoBootGameState=Gyms|Level#Gym\n' >"$work/devmenu.txt"
"$build/bin/tool_settings" write "$work/devmenu.txt" "$save/devmenu.bin"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game -window -devmenu) \
  >"$work/log.txt" 2>&1 &
game=$!
for _ in $(seq 1 300); do
  grep -q "World for game state 8$" "$work/log.txt" && break
  kill -0 "$game" 2>/dev/null || { cat "$work/log.txt"; echo "the game ended before the gym"; exit 1; }
  sleep 0.1
done
grep -q "World for game state 8$" "$work/log.txt" || { cat "$work/log.txt"; echo "never reached the gym"; exit 1; }
# Past the fade-in; two frames a little apart to see the clouds move.
sleep 2.0
xwd -root -silent -out "$work/a.xwd"
sleep 0.7
xwd -root -silent -out "$work/b.xwd"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || { cat "$work/log.txt"; echo "exit code $status"; exit 1; }
if grep -q "tbAssert!" "$work/log.txt"; then cat "$work/log.txt"; echo "an assertion fired"; exit 1; fi

python3 - "$work/a.xwd" "$work/b.xwd" <<'PY' || { cat "$work/log.txt"; exit 1; }
import struct, sys

def load(path):
    data = open(path, 'rb').read()
    # The XWD header: 25 big-endian words, the window name, then the colour map.
    h = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, stride, ncolours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    size = bpp // 8
    pixels = data[header + 12 * ncolours:]
    rows = []
    for y in range(height):
        line = pixels[y * stride:y * stride + width * size]
        row = []
        for x in range(0, width * size - size + 1, size):
            v = int.from_bytes(line[x:x + size], 'little' if order == 0 else 'big')
            row.append(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        rows.append(row)
    return rows

def count(rows, rgb):
    return sum(1 for row in rows for p in row if all(abs(p[i] - rgb[i]) <= 6 for i in range(3)))

# The gym's colours (tools/sample/tbSampleLevelGym.h) as red, green, blue.
colours = {
    'flame': (0xff, 0x90, 0x10), 'gear': (0x80, 0xa0, 0xc0), 'cloud': (0xf0, 0xf0, 0xf0),
    'hills': (0x50, 0x70, 0x30), 'toggle on': (0x20, 0xe0, 0xe0), 'toggle off': (0xe0, 0x20, 0x20),
    'line': (0xe0, 0x20, 0xe0), 'hidden': (0xe0, 0xe0, 0x20),
}
a, b = load(sys.argv[1]), load(sys.argv[2])
counts = {name: count(a, rgb) for name, rgb in colours.items()}
print(counts)
ok = True
for name in ('flame', 'gear', 'cloud', 'hills', 'toggle on'):
    if counts[name] < 50:
        print('not drawn:', name); ok = False
for name in ('toggle off', 'line', 'hidden'):
    if counts[name] > 0:
        print('should be hidden:', name); ok = False
def cloud_rows(rows):
    return [y for y, row in enumerate(rows) if any(all(abs(p[i] - colours['cloud'][i]) <= 6 for i in range(3)) for p in row)]
if cloud_rows(a) == cloud_rows(b):
    print('the clouds did not move'); ok = False
sys.exit(0 if ok else 1)
PY
echo "ok"
