#!/usr/bin/env bash
# "-devmenu" boots headless into the developer menu, whose pinned state in "devmenu.bin" is then
# entered by itself; a plain boot still opens on the splash state.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cp "$build/bin/game" "$work/bin/game"
"$build/bin/tool_sampledata" "$work/data"
export XDG_DATA_HOME="$work/home"
# Mesa's GL driver leaks a few bytes when EGL unloads it; this test is about the boot path.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
save="$work/home/Tamberlow Games/Gorvin Ruzeze"
mkdir -p "$save"
printf 'uAutoBootGameState=Menus|File#Select\n' >"$work/devmenu.txt"
"$build/bin/tool_settings" write "$work/devmenu.txt" "$save/devmenu.bin"

# Runs the game with the given switches until the log shows the wanted line, then stops it.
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

run_until "World for game state 290" "$work/devmenu_log.txt" -devmenu
grep -q "World for game state 449" "$work/devmenu_log.txt" || { cat "$work/devmenu_log.txt"; echo "no developer menu"; exit 1; }
run_until "World for game state 288" "$work/plain.txt"
if grep -q "World for game state 449" "$work/plain.txt"; then
    cat "$work/plain.txt"; echo "the developer menu opened without -devmenu"; exit 1
fi
echo "ok"
