#!/usr/bin/env bash
# Each edition's archive set boots headless through every stage to the splash state under
# that edition's name and save folder, and shuts down with exit code 0 on SIGTERM. A data
# folder without any story or versus archive stops on the edition assertion.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Mesa's GL driver leaks a few bytes at unload where the leak checker cannot name it; this
# test is about editions and boot, not leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

titles=("Gorvin Ruzeze: Hoardstone" "Gorvin Ruzeze: Emberfall" "Gorvin Ruzeze: Ashvale"
        "Gorvin Ruzeze: Duskmere" "Gorvin Ruzeze: Crownhollow" "Gorvin Ruzeze Clashmoor")
folders=("Gorvin Ruzeze" "Gorvin Ruzeze - Emberfall" "Gorvin Ruzeze - Ashvale"
         "Gorvin Ruzeze - Duskmere" "Gorvin Ruzeze - Crownhollow" "Gorvin Ruzeze Clashmoor")

# The editions' data folders differ only in which story and versus archives they hold, so the
# whole collection is the build's sample data and each edition's folder is a copy of it with the
# other editions' archives taken out. That such a copy is what the sample writer gives for an
# edition is checked once, for the edition of one story; each boot checks the edition it finds.
archives=(story_gorvin.pak story_devove.pak story_devedid.pak story_zova.pak battle_global.pak story_battle.pak)
edition_archives=("${archives[*]}" story_gorvin.pak story_devove.pak story_devedid.pak story_zova.pak
                  "battle_global.pak story_battle.pak")
source "$(dirname "$0")/lib/sample_data.sh"
sample_data_into "$build" "$work/collection"

edition_data() {
    local edition="$1" data="$2" name
    cp -a "$work/collection" "$data"
    for name in "${archives[@]}"; do
        [[ " ${edition_archives[$edition]} " == *" $name "* ]] || rm "$data/$name"
    done
}

edition_data 3 "$work/copy3"
"$build/bin/tool_sampledata" "$work/written3" --edition 3
diff -r "$work/copy3" "$work/written3" >/dev/null || { echo "edition 3: its copied data is not what the writer gives"; exit 1; }
rm -rf "$work/copy3" "$work/written3"

boot_edition() {
    local edition="$1" root="$work/edition$1"
    mkdir -p "$root/bin"
    cp "$build/bin/game" "$root/bin/game"
    edition_data "$edition" "$root/data"
    local log="$root/log.txt"
    set -m
    (cd "$root" && XDG_DATA_HOME="$root/home" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy TB_HEADLESS=1 \
        exec ./bin/game) >"$log" 2>&1 &
    local pid=$!
    set +m
    # However long a loaded machine takes to boot; the limit only ends a hung boot.
    local deadline=$((SECONDS + ${TB_WATCH_LIMIT:-300}))
    until grep -q "World for game state 288" "$log"; do
        kill -0 "$pid" 2>/dev/null || break
        [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.05
    done
    kill -TERM "$pid"
    local rc=0
    wait "$pid" || rc=$?
    local fail=""
    [ "$rc" -eq 0 ] || fail="exit code $rc"
    grep -q "World for game state 288" "$log" || fail="$fail; splash state not reached"
    grep -qF "Edition $edition: ${titles[$edition]}" "$log" || fail="$fail; wrong edition"
    [ -d "$root/home/Tamberlow Games/${folders[$edition]}" ] || fail="$fail; save folder missing"
    grep -q "^GameShutdown$" "$log" || fail="$fail; game shutdown did not run"
    if [ -n "$fail" ]; then
        echo "edition $edition: $fail"; cat "$log"; return 1
    fi
}

for edition in 0 1 2 3 4 5; do boot_edition "$edition"; done

# Engine archives only: no edition.
root="$work/none"
mkdir -p "$root/bin"
cp "$build/bin/game" "$root/bin/game"
edition_data 1 "$root/data"
rm "$root/data/story_gorvin.pak"
rc=0
(cd "$root" && XDG_DATA_HOME="$root/home" SDL_VIDEODRIVER=dummy TB_HEADLESS=1 ./bin/game) >"$root/log.txt" 2>&1 || rc=$?
if [ "$rc" -ne 255 ] || ! grep -q "No story or versus archive" "$root/log.txt"; then
    echo "no edition: exit code $rc"; cat "$root/log.txt"; exit 1
fi
echo "ok"
