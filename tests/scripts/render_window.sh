#!/usr/bin/env bash
# The render device on a real window: SDL's X11 driver under a virtual X server, so EGL
# creates a window surface (not the pbuffer of headless runs) and frames are swapped to it.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
build="$1"
test_bin="$build/tests/engine_render_tests"
[ -x "$test_bin" ] || { echo "missing $test_bin"; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 1; }
work="$(mktemp -d)"
trap 'kill "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
xvfb_start "$work"
out=$(env -u EGL_PLATFORM SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
  "$test_bin" --gtest_filter='tbWindowPathTest.*' 2>&1) || { echo "$out"; exit 1; }
echo "$out"
# A skip would mean the display never reached the test.
if echo "$out" | grep -q "SKIPPED"; then
  echo "the window test was skipped under the virtual X server"
  exit 1
fi
echo "$out" | grep -q "\[  PASSED  \] 1 test"
