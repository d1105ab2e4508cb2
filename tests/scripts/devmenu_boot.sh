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
# The stage's sky tiles are light blue; a frame of only the clear colour has none. The clouds
# are white; in a later frame each puff has moved left.
xboot_watch "$work/devmenu_log.txt" <<'PY'
import sys
import xwd

def read(rows):
    sky, cloud = 0, []
    for y, row in enumerate(rows):
        for x, (r, g, b) in enumerate(row):
            if 90 < r < 150 and 150 < g < 210 and b > 200:
                sky += 1
            elif min(r, g, b) > 235:
                cloud.append((2 * x, 2 * y))
    return sky, set(cloud)

first = {}

def check(rows):
    sky, clouds = read(rows)
    if not first:
        # Past the fade-in of the level: the scenery in its own colours.
        if sky > 5000 and clouds:
            print("sky pixels:", sky, "cloud pixels:", len(clouds))
            first['clouds'] = clouds
        return False
    if not clouds:
        return False
    # The best horizontal shift that carries the first frame's clouds onto this frame's.
    def overlap(dx):
        return sum((x - dx, y) in clouds for (x, y) in first['clouds'])
    best = max(range(0, 400, 2), key=overlap)
    if best > 0 and overlap(best) > overlap(0):
        print("clouds moved left by", best, "pixels")
        return True
    return False

if not xwd.watch(check, int(sys.argv[1]), step=2):
    sys.exit("the stage's scenery was not drawn" if not first else "the clouds did not drift left")
PY
xboot_stop "$work/devmenu_log.txt"

# Runs the game headless with the given switches until the log shows the wanted line.
run_until() {
    local wanted="$1" log="$2"
    shift 2
    set -m
    (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game "$@") >"$log" 2>&1 &
    game=$!
    set +m
    xboot_wait_log "$log" "$wanted"
    kill -TERM "$game"
    local rc=0
    wait "$game" || rc=$?
    game=""
    [ "$rc" -eq 0 ] || { cat "$log"; echo "exit code $rc"; return 1; }
}

run_until "World for game state 288" "$work/plain.txt"
if grep -q "World for game state 449" "$work/plain.txt"; then
    cat "$work/plain.txt"; echo "the developer menu opened without -devmenu"; exit 1
fi
echo "ok"
