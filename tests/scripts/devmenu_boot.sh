#!/usr/bin/env bash
# "-devmenu" boots into the developer menu, whose pinned state in "devmenu.bin" is then entered
# by itself: the sample data's first stage (state 13), whose frames are read back from a virtual X
# server and must show the level's scenery, its clouds drifting left under their auto-scroll. A
# plain boot still opens on the splash state.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Levels|Plains#Intro"
xboot_start "$work/devmenu_log.txt" 13 -devmenu
grep -q "World for game state 449" "$work/devmenu_log.txt" || { cat "$work/devmenu_log.txt"; echo "no developer menu"; exit 1; }
# Past the fade-in of the level.
sleep 2.0
xwd -root -silent -out "$work/screen.xwd"
sleep 0.5
xwd -root -silent -out "$work/later.xwd"
xboot_stop "$work/devmenu_log.txt"

# The stage's sky tiles are light blue; a frame of only the clear colour has none.
# The clouds are white; half a second later each puff has moved left.
PYTHONPATH="$here/lib" python3 - "$work/screen.xwd" "$work/later.xwd" <<'PY' || { cat "$work/devmenu_log.txt"; exit 1; }
import sys
import xwd
def read(path):
    sky, cloud = 0, []
    for y, row in enumerate(xwd.load(path, 2)):
        for x, (r, g, b) in enumerate(row):
            if 90 < r < 150 and 150 < g < 210 and b > 200:
                sky += 1
            elif min(r, g, b) > 235:
                cloud.append((2 * x, 2 * y))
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
