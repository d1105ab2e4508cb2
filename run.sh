#!/usr/bin/env bash
# Installs what is missing, builds, builds the sample data folder and runs the game.
# Arguments are passed on as the game's switches (for example ./run.sh -window -lockupdate).
set -euo pipefail
cd "$(dirname "$0")"
./install.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target game sampledata
# The game changes into "../data" beside its own folder (build/bin -> build/data) by itself.
cd build
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No display: run the real window path on a virtual X server. The server gets a session of
  # its own so that Ctrl-C reaches only the game, which then shuts down cleanly; a server in
  # the same process group would die first and take the game's X connection with it.
  # Its screen is four times the 400 x 225 game image: the full-screen window then shows the
  # main target pixel for pixel, and the software renderer copies it out with no scaling pass.
  displayfile="$(mktemp)"
  setsid Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$displayfile" >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; rm -f "$displayfile"' EXIT
  for _ in $(seq 1 100); do [ -s "$displayfile" ] && break; sleep 0.05; done
  export DISPLAY=":$(cat "$displayfile")"
  status=0
  env SDL_VIDEODRIVER=x11 TB_HEADLESS=1 SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ./bin/game "$@" || status=$?
  exit "$status"
fi
exec ./bin/game "$@"
