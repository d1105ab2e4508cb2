#!/usr/bin/env bash
# The developer menu boots straight into the versus tally (state 342) with nobody set up: the
# tally counts its categories, shows a draw, and with no human left to confirm leads back to
# the versus set-up (state 341) by itself, cleanly.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
xboot_pin "Battle|Battle Tally"
xboot_start "$work/tally_log.txt" 342 -devmenu
xboot_wait_log "$work/tally_log.txt" "World for game state 341"
xboot_stop "$work/tally_log.txt"
