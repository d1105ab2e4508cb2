#!/usr/bin/env bash
# The render device on a real window: SDL's X11 driver under a virtual X server, so EGL
# creates a window surface (not the pbuffer of headless runs) and frames are swapped to it.
set -euo pipefail
build="$1"
test_bin="$build/tests/tbWindowPathTest"
[ -x "$test_bin" ] || { echo "missing $test_bin"; exit 1; }
if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is not installed"
  exit 1
fi
out=$(xvfb-run -a -s "-screen 0 1280x1024x24" env -u EGL_PLATFORM SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$test_bin" 2>&1) || { echo "$out"; exit 1; }
echo "$out"
# A skip would mean the display never reached the test.
if echo "$out" | grep -q "SKIPPED"; then
  echo "the window test was skipped under the virtual X server"
  exit 1
fi
echo "$out" | grep -q "\[  PASSED  \] 1 test"
