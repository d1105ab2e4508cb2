#!/usr/bin/env bash
# The data tools round-trip what they write and refuse what they must.
set -euo pipefail
bin="$1/bin"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

printf 'volume=X3F800000\nname = two words\n' > s.txt
"$bin/tool_settings" write -z s.txt s.bin
"$bin/tool_settings" dump s.bin > dumped.txt
grep -qx 'name=two words' dumped.txt
grep -qx 'TBFS=1' dumped.txt
# Sealed as the game seals its own files: the check line first after the header.
"$bin/tool_settings" write -s uSaveCheck s.txt sealed.bin
"$bin/tool_settings" dump sealed.bin | sed -n 2p | grep -Eq '^uSaveCheck=3 [0-9A-F]{8}$'
if "$bin/tool_settings" write -s s.txt 2>/dev/null; then echo "a seal without its key was written"; exit 1; fi

# Repeats within the 4,095-byte window compress; the noise itself does not.
head -c 2000 /dev/urandom > noise.bin
for i in $(seq 20); do cat noise.bin; done > twice.bin
"$bin/tool_wflz" c twice.bin twice.z
"$bin/tool_wflz" d twice.z back.bin
cmp twice.bin back.bin
[ "$(stat -c %s twice.z)" -lt 8000 ]
head -c 40 twice.z > cut.z
if "$bin/tool_wflz" d cut.z out.bin 2>/dev/null; then echo "a cut stream was accepted"; exit 1; fi

"$bin/tool_pak" t.pak a.txt=s.txt -copy b.bin=s.bin
if "$bin/tool_pak" dup.pak x.txt=s.txt x.txt=s.txt 2>/dev/null; then echo "a repeated path was packed"; exit 1; fi

"$bin/tool_blob" anb hero.anb s.txt s.bin -seq idle run
"$bin/tool_blob" dump hero.anb | grep -q 'type 13, 4 children'
printf 'key\tEnglish\tFrench\nHELLO\tHello\tBonjour\n' > t.tsv
"$bin/tool_stb" table t.tsv t.stb
[ "$(stat -c %s t.stb)" -gt 64 ]
# A table keeps its keys' names only in an "ID" column, which fills itself with them.
printf 'key\tEnglish\tID\nGREETING_KEY\tHello\n' > id.tsv
"$bin/tool_stb" table id.tsv id.stb
grep -qa GREETING_KEY id.stb
if grep -qa GREETING_KEY t.stb; then echo "a table without an ID column kept its key's name"; exit 1; fi
printf 'key\tText\nA\tx\nA\ty\n' > dup.tsv
if "$bin/tool_stb" table dup.tsv dup.stb 2>/dev/null; then echo "a repeated key was written"; exit 1; fi

# Level files: the sample pair checks out; a cut one is refused.
mkdir lv
"$bin/tool_level" sample lv
"$bin/tool_level" info lv/levels/sample/sample.lvb | grep -qx 'spawn points 3'
"$bin/tool_level" info lv/levels/sample/sample.ltb | grep -q '^layer BG_SKY: 3 x 1 rooms'
head -c 60 lv/levels/sample/sample.lvb > cut.lvb
if "$bin/tool_level" info cut.lvb 2>/dev/null; then echo "a cut level was accepted"; exit 1; fi
# Every tool answers --help on the standard output and refuses bad arguments with its usage,
# making nothing.
for tool in "$bin"/tool_*; do
    help=$("$tool" --help)
    [[ "$help" == "usage: "* ]] || { echo "$tool --help: $help"; exit 1; }
    if refusal=$("$tool" 2>&1 >/dev/null); then echo "$tool ran without arguments"; exit 1; fi
    [[ "$refusal" == "usage: "* ]] || { echo "$tool without arguments: $refusal"; exit 1; }
    if "$tool" -x -y -z -w 2>/dev/null; then echo "$tool took unknown options"; exit 1; fi
done
mkdir quiet && cd quiet
"$bin/tool_sampledata" --help > /dev/null
if "$bin/tool_sampledata" -x 2>/dev/null; then echo "tool_sampledata took an option for a folder"; exit 1; fi
if "$bin/tool_font" out name 8 seven 1 2>/dev/null; then echo "tool_font took a word for a number"; exit 1; fi
[ -z "$(ls -A)" ] || { echo "a refused run made files: $(ls -A)"; exit 1; }
cd ..
echo ok
