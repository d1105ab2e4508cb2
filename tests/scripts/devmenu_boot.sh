#!/usr/bin/env bash
# "-devmenu" boots into the developer menu, whose pinned state in "devmenu.bin" is then entered
# by itself: the sample data's first stage (state 13), whose frames are read back from a virtual X
# server and must show the level's scenery, its clouds drifting left under their auto-scroll. A
# plain boot still opens on the splash state.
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
# Mesa's GL driver leaks a few bytes when EGL unloads it; this test is about the boot path.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
save="$work/home/Tamberlow Games/Gorvin Ruzeze"
mkdir -p "$save"
printf 'uAutoBootGameState=Levels|Plains#Intro\n' >"$work/devmenu.txt"
"$build/bin/tool_settings" write "$work/devmenu.txt" "$save/devmenu.bin"

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"

(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game -window -devmenu) \
  >"$work/devmenu_log.txt" 2>&1 &
game=$!
for _ in $(seq 1 300); do
  grep -q "World for game state 13$" "$work/devmenu_log.txt" && break
  kill -0 "$game" 2>/dev/null || { cat "$work/devmenu_log.txt"; echo "the game ended before the level"; exit 1; }
  sleep 0.1
done
grep -q "World for game state 13$" "$work/devmenu_log.txt" || { cat "$work/devmenu_log.txt"; echo "never reached the level"; exit 1; }
grep -q "World for game state 449" "$work/devmenu_log.txt" || { cat "$work/devmenu_log.txt"; echo "no developer menu"; exit 1; }
# Past the fade-in of the level.
sleep 2.0
xwd -root -silent -out "$work/screen.xwd"
sleep 0.5
xwd -root -silent -out "$work/later.xwd"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || { cat "$work/devmenu_log.txt"; echo "exit code $status"; exit 1; }
if grep -q "tbAssert!" "$work/devmenu_log.txt"; then cat "$work/devmenu_log.txt"; echo "an assertion fired"; exit 1; fi

# The stage's sky tiles are light blue; a frame of only the clear colour has none.
# The clouds are white; half a second later each puff has moved left.
python3 - "$work/screen.xwd" "$work/later.xwd" <<'PY' || { cat "$work/devmenu_log.txt"; exit 1; }
import struct, sys
def read(path):
    data = open(path, 'rb').read()
    # The XWD header: 25 big-endian words, the window name, then the colour map.
    h = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, stride, ncolours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    size = bpp // 8
    pixels = data[header + 12 * ncolours:]
    sky, cloud = 0, []
    for y in range(0, height, 2):
        line = pixels[y * stride:y * stride + width * size]
        for x in range(0, width * size - size + 1, 2 * size):
            v = int.from_bytes(line[x:x + size], 'little' if order == 0 else 'big')
            r, g, b = (v >> 16) & 255, (v >> 8) & 255, v & 255
            if 90 < r < 150 and 150 < g < 210 and b > 200:
                sky += 1
            elif min(r, g, b) > 235:
                cloud.append((x // size, y))
    return sky, set(cloud)
sky, first = read(sys.argv[1])
_, later = read(sys.argv[2])
print("sky pixels:", sky, "cloud pixels:", len(first), len(later))
if sky <= 5000 or not first or not later:
    sys.exit(1)
# The best horizontal shift that carries the first frame's clouds onto the later frame's.
def overlap(dx):
    return sum((x - dx, y) in later for (x, y) in first)
best = max(range(0, 400, 2), key=overlap)
print("clouds moved left by", best, "pixels")
sys.exit(0 if best > 0 and overlap(best) > overlap(0) else 1)
PY

# Runs the game headless with the given switches until the log shows the wanted line.
run_until() {
    local wanted="$1" log="$2"
    shift 2
    set -m
    (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game "$@") >"$log" 2>&1 &
    local pid=$!
    set +m
    for _ in $(seq 1 200); do
        grep -qF "$wanted" "$log" && break
        sleep 0.05
    done
    kill -TERM "$pid"
    local rc=0
    wait "$pid" || rc=$?
    [ "$rc" -eq 0 ] || { cat "$log"; echo "exit code $rc"; return 1; }
    grep -qF "$wanted" "$log" || { cat "$log"; echo "never reached: $wanted"; return 1; }
}

run_until "World for game state 288" "$work/plain.txt"
if grep -q "World for game state 449" "$work/plain.txt"; then
    cat "$work/plain.txt"; echo "the developer menu opened without -devmenu"; exit 1
fi
echo "ok"
