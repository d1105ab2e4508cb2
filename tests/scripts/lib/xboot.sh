# Sourced by the script tests that run the game on a virtual X server through the real window
# path: a private work folder with the game and a copy of the sample data, a private save
# folder, and one Xvfb of the test's own, all removed when the test ends. Each test has its
# own server, so the tests run side by side; none of them waits for wall-clock time, each waits
# for what it checks (a log line, a drawn frame) and gives up only after a limit that ends a
# hung run.

source "$(dirname "${BASH_SOURCE[0]}")/sample_data.sh"

# How long a wait for the game may take before the test gives up on it.
xboot_limit="${TB_WATCH_LIMIT:-300}"

# xvfb_start FOLDER: a virtual X server of this test's own (its number picked by the server, so
# that tests starting at once never race for one), its display exported.
xvfb_start() {
  local folder="$1"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
  xvfb=$!
  local deadline=$((SECONDS + xboot_limit))
  until [ -s "$folder/display" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "Xvfb gave no display within $xboot_limit s"; exit 1; }
    sleep 0.05
  done
  export DISPLAY=":$(cat "$folder/display")"
}

# xboot_setup BUILD [TOOL ...]: the work folder ("$work"), the save folder ("$save") and the
# display; the tools named are required besides Xvfb, xwd and python3.
xboot_setup() {
  build="$1"
  shift
  local tool
  for tool in Xvfb xwd python3 "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 1; }
  done
  work="$(mktemp -d)"
  trap xboot_cleanup EXIT
  mkdir -p "$work/bin"
  cp "$build/bin/game" "$work/bin/game"
  sample_data_into "$build" "$work/data"
  export XDG_DATA_HOME="$work/home"
  # Mesa's GL driver leaks a few bytes when EGL unloads it; these tests are about the game.
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
  save="$work/home/Tamberlow Games/Gorvin Ruzeze"
  mkdir -p "$save"
  xvfb_start "$work"
}

xboot_cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

# xboot_pin NAME: the developer menu's pinned state in "devmenu.bin", entered by "-devmenu".
xboot_pin() {
  printf 'uAutoBootGameState=%s\n' "$1" >"$work/devmenu.txt"
  "$build/bin/tool_settings" write "$work/devmenu.txt" "$save/devmenu.bin"
}

# xboot_wait_log LOG LINE: waits until the game's log has the line (a whole line), failing if
# the game ends first.
xboot_wait_log() {
  local log="$1" line="$2" deadline=$((SECONDS + xboot_limit))
  until grep -qx -- "$line" "$log"; do
    kill -0 "$game" 2>/dev/null || { cat "$log"; echo "the game ended before: $line"; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { cat "$log"; echo "never reached within $xboot_limit s: $line"; exit 1; }
    sleep 0.1
  done
}

# xboot_start LOG STATE [SWITCH ...]: starts the game in a window with the switches and waits
# until the log shows the world of that game state built.
xboot_start() {
  local log="$1" state="$2"
  shift 2
  (cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game -window "$@") >"$log" 2>&1 &
  game=$!
  xboot_wait_log "$log" "World for game state $state"
}

# xboot_watch LOG: runs the Python check on standard input with the game's process id as its
# argument (it calls xwd.watch); on a failure the log is shown.
xboot_watch() {
  local log="$1"
  PYTHONPATH="$here/lib" python3 - "$game" || { cat "$log"; return 1; }
}

# xboot_stop LOG: ends the game with SIGTERM; it must exit cleanly with no assertion logged.
xboot_stop() {
  local log="$1" status=0
  kill -TERM "$game"
  wait "$game" || status=$?
  game=""
  [ "$status" -eq 0 ] || { cat "$log"; echo "exit code $status"; exit 1; }
  if grep -q "tbAssert!" "$log"; then cat "$log"; echo "an assertion fired"; exit 1; fi
}
