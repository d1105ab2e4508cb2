#!/usr/bin/env bash
# Boots the game headless from the sample data folder, interrupts it once it runs frames and
# checks that it shuts down cleanly: exit code 0 and the shutdown lines in order.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cp "$build/bin/game" "$work/bin/game"
source "$(dirname "$0")/lib/sample_data.sh"
sample_data_into "$build" "$work/data"
export XDG_DATA_HOME="$work/home"
# Mesa's GL driver leaks a few bytes when EGL unloads it, after which the leak checker cannot
# name the module to suppress it; this test is about shutdown order, not leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

run_and_signal() {
    local signal="$1" log="$work/log_$1.txt"
    # Job control keeps SIGINT at its default for the background game (non-interactive shells
    # would start it with SIGINT ignored).
    set -m
    (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game) >"$log" 2>&1 &
    local pid=$!
    set +m
    # Wait until the boot has reached the main loop (its last stage builds the splash world),
    # however long a loaded machine takes; the limit only ends a hung boot.
    local deadline=$((SECONDS + ${TB_WATCH_LIMIT:-300}))
    until grep -q "World for game state 288" "$log"; do
        kill -0 "$pid" 2>/dev/null || { echo "SIG$signal: the game ended during its boot"; cat "$log"; return 1; }
        [ "$SECONDS" -lt "$deadline" ] || { echo "SIG$signal: the boot never reached the splash state"; cat "$log"; return 1; }
        sleep 0.05
    done
    kill "-$signal" "$pid"
    local rc=0
    wait "$pid" || rc=$?
    if [ "$rc" -ne 0 ]; then
        echo "SIG$signal: exit code $rc"; cat "$log"; return 1
    fi
    local order
    order="$(grep -E '^(Shutdown|Threads Shutdown|Force Exit)$' "$log" | tr '\n' '|')"
    if [ "$order" != "Shutdown|Threads Shutdown|Force Exit|" ]; then
        echo "SIG$signal: shutdown lines out of order: $order"; cat "$log"; return 1
    fi
    grep -q "WARNING: Steam client is not running or AppID can not be determined." "$log"
}

run_and_signal INT
run_and_signal TERM
echo "ok"
