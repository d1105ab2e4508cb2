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
  # No display: run the real window path on a virtual X server; Ctrl-C ends the run cleanly.
  exec xvfb-run -a -s "-screen 0 1920x1080x24" env SDL_VIDEODRIVER=x11 TB_HEADLESS=1 \
    SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" ./bin/game "$@"
fi
exec ./bin/game "$@"
