#!/usr/bin/env bash
# The versus story's mirror stage entered through the developer menu's pinned state with the
# story kind and one fighter set up, its frames read back from a virtual X server: the mirror
# and its floor row are drawn, the stage raises no complaint about its blocks or layers, and
# the game ends cleanly.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib/xboot.sh"
xboot_setup "$1"
printf 'uAutoBootGameState=%s\nb_setup=1\nb_mode=3\nb_char0=0\nb_charAI0=0\n' \
  "Battle/Stages|Battle Giga Mirror" >"$work/devmenu.txt"
"$build/bin/tool_settings" write "$work/devmenu.txt" "$save/devmenu.bin"
xboot_start "$work/log.txt" 371 -devmenu
xboot_watch "$work/log.txt" <<'PY'
import sys
import xwd

# The mirror's frame and the floor blocks' stone (tools/sample/tbSampleGigaMirror.cpp) as
# red, green, blue.
frame_colour = (0x40, 0x60, 0x80)
stone = (0x80, 0x70, 0x70)

def check(rows):
    frame = [p for row in rows for p in row]
    mirror = sum(1 for p in frame if xwd.near(p, frame_colour, 12))
    blocks = sum(1 for p in frame if xwd.near(p, stone, 12))
    return mirror > 200 and blocks > 200

if not xwd.watch(check, int(sys.argv[1]), step=8):
    sys.exit("the mirror or its floor row is not drawn")
PY
xboot_stop "$work/log.txt"
if grep -q "^GigaMirrorBoss: " "$work/log.txt"; then
  cat "$work/log.txt"; echo "the mirror stage is not laid out as the boss expects"; exit 1
fi
echo "the mirror stands over its floor row"
