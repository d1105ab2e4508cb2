#!/usr/bin/env bash
# Boots the full-collection edition on a virtual X server through the real window path, grabs
# the window once the splash state runs and checks that something was drawn on it (the splash
# screen's text), not just a cleared frame; then shuts the game down with SIGTERM.
set -euo pipefail
build="$1"
for tool in Xvfb xwd xwdtopnm python3; do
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

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
export XDG_DATA_HOME="$work/home"
# The GL driver's unload leak cannot be named for the leak checker; this test is about pixels.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

(cd "$work" && SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy TB_HEADLESS=1 exec ./bin/game -window) \
  >"$work/log.txt" 2>&1 &
game=$!
for _ in $(seq 1 300); do
  grep -q "World for game state 288" "$work/log.txt" && break
  kill -0 "$game" 2>/dev/null || { cat "$work/log.txt"; echo "the game ended before the splash state"; exit 1; }
  sleep 0.1
done
grep -q "World for game state 288" "$work/log.txt" || { cat "$work/log.txt"; echo "no splash state"; exit 1; }
sleep 1.5
xwd -root -silent -out "$work/screen.xwd"
xwdtopnm "$work/screen.xwd" 2>/dev/null >"$work/screen.ppm"
kill -TERM "$game"
status=0
wait "$game" || status=$?
game=""
[ "$status" -eq 0 ] || { cat "$work/log.txt"; echo "exit code $status"; exit 1; }

python3 - "$work/screen.ppm" <<'PY'
import sys
data = open(sys.argv[1], 'rb').read()
# Binary PPM: magic, width, height, maxval, then the pixels.
fields, pos = [], 0
while len(fields) < 4:
    while data[pos:pos + 1].isspace():
        pos += 1
    start = pos
    while not data[pos:pos + 1].isspace():
        pos += 1
    fields.append(data[start:pos])
pixels = data[pos + 1:]
bright = sum(1 for i in range(0, len(pixels) - 2, 3) if pixels[i] + pixels[i + 1] + pixels[i + 2] > 300)
print("bright pixels:", bright)
sys.exit(0 if bright > 50 else 1)
PY
