#!/usr/bin/env python3
"""The damage matrix, run from outside on the release game.

Every file of the generated sample data folder and of a save folder the game wrote itself is
damaged in four ways (cut to half, 64 bytes flipped in the middle, zeroed at its size, empty);
for each, the game boots with "-devmenu" on a virtual X server through the pin of a state that
reads the file, runs a few seconds there and is stopped with SIGTERM. Each run is reported with
its exit code, whether an assertion was logged, whether it was stuck (still running without
reaching its state within a minute; a boot held on a prompt gets Escape pressed every few seconds,
as a player answers it) or hung (did not stop on SIGTERM), whether the log names the file and, for a file of the save folder, whether it was kept
aside. A run that exits cleanly while its log never names the damaged file is a silent load.

Which state reads a file is measured, not guessed: a first pass boots every pinnable state of the
state table once on whole data under strace and notes the files each opens, once with each hero
(the pin's "uGameType") for every state a hero plays, since a hero's own files are read only with
that hero. A file the title opens is booted through the title's pin, any other through the first
state (with the first hero before the others) that opens it; a file no state opens is reported as
unreached. The same pass keeps each state's log on whole data: a damaged run names its file when a
line of its log that the whole boot did not print holds the file's name.

  tools/damage-matrix.py [--build build] [--out FOLDER] [--jobs 4] [--seconds 3] [--patience 15] [--map-seconds 1.5]
                         [--only SUBSTRING] [--skip SUBSTRING] [--again VERDICT,...] [--order kinds|paths]
                         [--limit N]

Run it with `taskset -c 0-11`; --jobs is capped at 8, the most that cores 0-11 bear beside other
work. Results go to FOLDER/runs.tsv (one line a
run, written as runs end, so an interrupted run keeps what it measured; run again into the same
folder, it goes on with the runs it lacks) and FOLDER/summary.txt.
"""

import argparse
import concurrent.futures
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
DAMAGES = ("cut", "flip", "zero", "empty")
SAVE_SUBFOLDER = os.path.join("Tamberlow Games", "Gorvin Ruzeze")
TITLE_PIN = "Menus|Title#Screen"
# The developer menu's heroes ("uGameType" in its file): the first hero, the alchemist, the
# reaper and the king. The versus states choose their fighters by their own set-up, not by it.
HEROES = (0, 1, 2, 3)
HEROLESS_CATEGORIES = ("Battle",)
MAX_JOBS = 8
# A player's file in slot 1: a name, a hero, money and a stage time.
SAVE_TEXT = ("uSaveID=11247750\nuSaveVersion=8\nuProfCreated=1\nuPlayerType_1=0\nm_rPlayerName_1=ADA\n"
             "uPlayerMoney_1=4321\nrStageTimes_1=X3F800000\n")
# How long a boot may take to reach its state, and a stop to end the game, before it is a hang.
REACH_LIMIT = 60.0
STOP_LIMIT = 20.0
# Seconds without the state's world after which Escape is pressed, and again as often.
PRESS_EVERY = 8.0


def damaged(data, damage):
    size = len(data)
    if damage == "cut":
        return data[: size // 2]
    if damage == "flip":
        out = bytearray(data)
        start = size // 2 - 32 if size > 64 else 0
        for i in range(start, min(size, start + 64)):
            out[i] ^= 0xFF
        return bytes(out)
    if damage == "zero":
        return bytes(size)
    return b""


def pinnable_states():
    """(number, pin) of every state of the state table with a category to pin it by."""
    pattern = re.compile(r'/\*\s*(\d+)\s*\*/\s*\{"[^"]*",\s*"([^"]*)",\s*"[^"]*",\s*"[^"]*",\s*"([^"]*)"')
    with open(os.path.join(ROOT, "src/framework/GameStateTable.cpp"), encoding="utf-8") as table:
        text = table.read()
    return [(int(m.group(1)), m.group(3) + "|" + m.group(2).replace(" ", "#")) for m in pattern.finditer(text)
            if m.group(2) and m.group(3)]


def boot_key(pin, hero):
    """The key of one mapped boot: a state's pin with the hero it was played with."""
    return "%s@%d" % (pin, hero)


class Pool(concurrent.futures.ThreadPoolExecutor):
    """A thread pool that, left by an exception (a stop from outside), drops the runs not begun."""

    def __exit__(self, kind, value, trace):
        self.shutdown(wait=True, cancel_futures=kind is not None)
        return False


class Display:
    """One Xvfb of a worker's own, kept for all its runs."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb gave no display")
            number += chunk
        os.close(read)
        self.name = ":" + number.decode().strip()

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Matrix:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.out = os.path.abspath(args.out)
        os.makedirs(self.out, exist_ok=True)
        self.scratch = tempfile.mkdtemp(prefix="damage-matrix-")
        self.displays = {}
        self.lock = threading.Lock()

    def cleanup(self):
        for display in self.displays.values():
            display.stop()
        shutil.rmtree(self.scratch, ignore_errors=True)

    # ---- the folders ------------------------------------------------------------------------

    def prepare(self):
        game = os.path.join(self.build, "bin", "game")
        settings_tool = os.path.join(self.build, "bin", "tool_settings")
        for tool in (game, settings_tool):
            if not os.path.exists(tool):
                sys.exit("%s is not built (cmake --build %s --target game tool_settings sampledata)" % (tool, self.build))
        self.base = os.path.join(self.scratch, "base")
        os.makedirs(os.path.join(self.base, "bin"))
        shutil.copy(game, os.path.join(self.base, "bin", "game"))
        # The game's own libraries too, found first: a rebuild while the matrix runs leaves the
        # runs on the build they began with.
        os.makedirs(os.path.join(self.base, "lib"))
        for library in ("src/libgk.so", "engine/libtb.so"):
            if os.path.exists(os.path.join(self.build, library)):
                shutil.copy(os.path.join(self.build, library), os.path.join(self.base, "lib"))
        copy = os.path.join(self.build, "tests", "sample-data")
        if os.path.exists(os.path.join(copy, ".complete")):
            shutil.copytree(copy, os.path.join(self.base, "data"), symlinks=True)
            os.remove(os.path.join(self.base, "data", ".complete"))
        else:
            subprocess.run([os.path.join(self.build, "bin", "tool_sampledata"), os.path.join(self.base, "data")],
                           check=True, stdout=subprocess.DEVNULL)
        self.data_files = sorted(
            os.path.relpath(os.path.join(folder, name), os.path.join(self.base, "data"))
            for folder, _, names in os.walk(os.path.join(self.base, "data")) for name in names)
        # A save folder as the game leaves it: a player's save sealed as the game seals it, then
        # a boot through the title and a few seconds of the first stage, after which the game
        # has written its scores and settings beside it.
        self.base_save = os.path.join(self.scratch, "base-home")
        save = os.path.join(self.base_save, SAVE_SUBFOLDER)
        os.makedirs(save)
        text = os.path.join(self.scratch, "save.txt")
        with open(text, "w") as out:
            out.write(SAVE_TEXT)
        subprocess.run([settings_tool, "write", "-s", "uSaveCheck", text, os.path.join(save, "saveData.bin")],
                       check=True, stdout=subprocess.DEVNULL)
        for pin in (TITLE_PIN, "Levels|Plains#Intro"):
            self.boot(self.base, self.base_save, pin, os.path.join(self.scratch, "save-boot.log"), display=self.display())
        self.save_files = sorted(name for name in os.listdir(save) if os.path.isfile(os.path.join(save, name)))

    def link_game(self, work):
        # The game finds "../data" beside its own file with links resolved: a hard link keeps
        # the run's folder its own.
        os.makedirs(os.path.join(work, "bin"))
        os.link(os.path.join(self.base, "bin", "game"), os.path.join(work, "bin", "game"))

    def display(self):
        ident = threading.get_ident()
        with self.lock:
            if ident not in self.displays:
                self.displays[ident] = Display()
            return self.displays[ident]

    @staticmethod
    def write_pin(home, pin, hero=0):
        # The settings text as tool_settings writes it, unsealed (as a pin written by hand is):
        # written here, so that a rebuild of the tools while the matrix runs cannot stop it.
        save = os.path.join(home, SAVE_SUBFOLDER)
        os.makedirs(save, exist_ok=True)
        with open(os.path.join(save, "devmenu.bin"), "w") as out:
            out.write("TBFS=1\nuAutoBootGameState=%s\nuGameType=%d\n" % (pin, hero))

    # ---- one boot ---------------------------------------------------------------------------

    def boot(self, work, home, pin, log_path, display, state=None, strace=None, write_pin=True, seconds=None,
             hero=0, named=None):
        """Boots the game through the pin, waits for the state's world (any pinned state when
        state is None) and a few seconds more, then stops it: (exit code, reached, stuck: still
        running without reaching it within REACH_LIMIT, hung: did not stop on SIGTERM). With
        `named` (a test of the log's text), the few seconds count from the state's world and the
        log naming the file, whichever is later, and the wait for the name ends --patience
        seconds after the world: a file read once the state has run a while is still told, and a
        run whose file is told at once ends as soon as it would otherwise."""
        if write_pin:
            self.write_pin(home, pin, hero)
        env = dict(os.environ, XDG_DATA_HOME=home, DISPLAY=display.name, SDL_VIDEODRIVER="x11",
                   SDL_AUDIODRIVER="dummy", TB_HEADLESS="1", LD_LIBRARY_PATH=os.path.join(self.base, "lib"))
        command = ["./bin/game", "-window", "-devmenu"]
        if strace:
            # Only the traced calls stop the game, so that it runs at nearly its own speed.
            command = ["strace", "-f", "-qq", "--seccomp-bpf", "-e", "trace=openat,open", "-o", strace] + command
        with open(log_path, "wb") as log:
            game = subprocess.Popen(command, cwd=work, env=env, stdout=log, stderr=subprocess.STDOUT,
                                    start_new_session=True)
        seconds = self.args.seconds if seconds is None else seconds
        wanted = re.compile(rb"^World for game state (\d+)$", re.M)
        reached_at = None
        named_at = None
        started = time.monotonic()
        next_press = PRESS_EVERY
        while game.poll() is None:
            now = time.monotonic()
            with open(log_path, "rb") as log:
                text = log.read()
            found = [int(n) for n in wanted.findall(text)]
            # The developer menu's own world comes first; with no state named, it is enough.
            if reached_at is None and ((state is not None and state in found) or (state is None and found)):
                reached_at = now
            if named is not None and named_at is None and named(text.decode("utf-8", "replace")):
                named_at = now
            if reached_at is not None:
                since = now - max(reached_at, named_at or reached_at)
                if since >= seconds and (named is None or named_at is not None):
                    break
                if named is not None and named_at is None and now - reached_at >= max(seconds, self.args.patience):
                    break
            if reached_at is None and now - started >= REACH_LIMIT:
                break
            # A boot held on a prompt (a damaged save) waits for the player: Escape (its cancel,
            # which goes on from the defaults) answers it, as a player would.
            if reached_at is None and now - started >= next_press:
                subprocess.run(["xdotool", "key", "Escape"], env=env, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
                next_press += PRESS_EVERY
            time.sleep(0.1)
        stuck = reached_at is None and game.poll() is None
        hung = False
        if game.poll() is None:
            os.killpg(game.pid, signal.SIGTERM)
            try:
                game.wait(STOP_LIMIT)
            except subprocess.TimeoutExpired:
                hung = True
                os.killpg(game.pid, signal.SIGKILL)
                game.wait()
        return game.returncode, reached_at is not None, stuck, hung

    # ---- which state reads a file -----------------------------------------------------------

    def map_readers(self):
        cached = os.path.join(self.out, "readers.json")
        if os.path.exists(cached):
            with open(cached) as file:
                kept = json.load(file)
            self.readers, self.baselines = kept["readers"], kept["baselines"]
            return
        self.baselines = {}
        # Every state with the first hero, then every state a hero plays with each other hero.
        states = pinnable_states()
        boots = [(number, pin, hero) for hero in HEROES for number, pin in states
                 if hero == HEROES[0] or not pin.startswith(HEROLESS_CATEGORIES)]
        opened = {}
        # Each boot's result is kept as it ends, so that a mapping cut short resumes.
        partial = os.path.join(self.out, "readers-partial.jsonl")
        done = {}
        if os.path.exists(partial):
            with open(partial) as file:
                for line in file:
                    entry = json.loads(line)
                    done[boot_key(entry["pin"], entry.get("hero", 0))] = entry

        def trace(entry):
            number, pin, hero = entry
            work = os.path.join(self.scratch, "map-%d-%d" % (number, hero))
            os.makedirs(work)
            self.link_game(work)
            os.symlink(os.path.join(self.base, "data"), os.path.join(work, "data"))
            home = os.path.join(work, "home")
            shutil.copytree(self.base_save, home)
            strace = os.path.join(work, "strace.txt")
            self.boot(work, home, pin, os.path.join(work, "log.txt"), self.display(), state=number, strace=strace,
                      seconds=self.args.map_seconds, hero=hero)
            files = set()
            # The game works in its data folder: what it opens there is named relative to it.
            pattern = re.compile(r'open(?:at)?\((?:AT_FDCWD, )?"([^"/][^"]*)"[^=]*= \d+')
            known = set(self.data_files)
            with open(strace, errors="replace") as text:
                for line in text:
                    match = pattern.search(line)
                    if match and os.path.normpath(match.group(1)) in known:
                        files.add(os.path.normpath(match.group(1)))
            with open(os.path.join(work, "log.txt"), "rb") as log:
                lines = sorted(set(log.read().decode("utf-8", "replace").splitlines()))
            shutil.rmtree(work, ignore_errors=True)
            return number, pin, hero, files, lines

        for key, entry in done.items():
            opened[key] = (entry["number"], set(entry["files"]))
            self.baselines[key] = entry["lines"]
        with Pool(self.args.jobs) as pool, open(partial, "a") as kept:
            for number, pin, hero, files, lines in pool.map(
                    trace, [b for b in boots if boot_key(b[1], b[2]) not in done]):
                opened[boot_key(pin, hero)] = (number, files)
                self.baselines[boot_key(pin, hero)] = lines
                kept.write(json.dumps({"pin": pin, "hero": hero, "number": number, "files": sorted(files),
                                       "lines": lines}) + "\n")
                kept.flush()
                print("mapped %s with hero %d: %d files" % (pin, hero, len(files)), flush=True)
        title = opened.get(boot_key(TITLE_PIN, 0), (None, set()))[1]
        self.readers = {}
        for path in self.data_files:
            if path in title:
                self.readers[path] = [TITLE_PIN, opened[boot_key(TITLE_PIN, 0)][0], 0]
                continue
            for number, pin, hero in boots:
                if path in opened[boot_key(pin, hero)][1]:
                    self.readers[path] = [pin, number, hero]
                    break
        with open(cached, "w") as file:
            json.dump({"readers": self.readers, "baselines": self.baselines}, file, indent=0)

    # ---- the matrix -------------------------------------------------------------------------

    def cases(self):
        cases = [("save", name) for name in self.save_files] + [("data", path) for path in self.data_files]
        if self.args.only:
            cases = [c for c in cases if self.args.only in c[1]]
        if self.args.skip:
            cases = [c for c in cases if self.args.skip not in c[1]]
        if self.args.order == "kinds":
            # One file of each folder and kind first, so that a run cut short has seen them all.
            seen, first, rest = set(), [], []
            for case in cases:
                kind = (case[0], os.path.dirname(case[1]), os.path.splitext(case[1])[1])
                (rest if kind in seen else first).append(case)
                seen.add(kind)
            cases = first + rest
        runs = [(folder, path, damage) for folder, path in cases for damage in DAMAGES]
        return runs[: self.args.limit] if self.args.limit else runs

    def run_one(self, run):
        folder, path, damage = run
        if folder == "data" and path not in self.readers:
            return dict(folder=folder, path=path, damage=damage, pin="", hero="", exit="", assertion="", hang="", named="",
                        kept="", reached="", verdict="unreached")
        # A file of the save folder is read at boot, before the pin is entered.
        pin, state, hero = (self.readers[path] if folder == "data" else (TITLE_PIN, None, 0))
        work = tempfile.mkdtemp(prefix="run-", dir=self.scratch)
        self.link_game(work)
        home = os.path.join(work, "home")
        shutil.copytree(self.base_save, home)
        # The developer menu's own file is damaged as the game wrote it (sealed, its pin the
        # first stage's); every other run gets its pin.
        if (folder, path) != ("save", "devmenu.bin"):
            self.write_pin(home, pin, hero)
        if folder == "data":
            # Links to the one copy, and a new file in the damaged one's place.
            subprocess.run(["cp", "-al", os.path.join(self.base, "data"), os.path.join(work, "data")], check=True)
            target = os.path.join(work, "data", path)
        else:
            os.symlink(os.path.join(self.base, "data"), os.path.join(work, "data"))
            target = os.path.join(home, SAVE_SUBFOLDER, path)
        with open(target, "rb") as file:
            whole = file.read()
        os.remove(target)
        with open(target, "wb") as file:
            file.write(damaged(whole, damage))
        log_path = os.path.join(work, "log.txt")
        # Named: a line of this run, not of the same boot on whole data, holds the file's name.
        baseline = set(self.baselines.get(boot_key(pin, hero), ()))
        name = os.path.basename(path)

        def names_file(text):
            return any((path in line or name in line) and line not in baseline for line in text.splitlines())

        code, reached, stuck, hung = self.boot(work, home, pin, log_path, self.display(), state=state, write_pin=False,
                                               named=names_file)
        with open(log_path, "rb") as file:
            log = file.read().decode("utf-8", "replace")
        assertion = "tbAssert!" in log
        named = names_file(log)
        # A file of the save folder is kept aside, or left as it was; anything else lost it.
        kept = ""
        if folder == "save":
            save = os.path.join(home, SAVE_SUBFOLDER)
            if any(n.startswith(path + ".bad") for n in os.listdir(save)):
                kept = "aside"
            else:
                try:
                    with open(target, "rb") as file:
                        kept = "untouched" if file.read() == damaged(whole, damage) else "lost"
                except OSError:
                    kept = "lost"
        if hung:
            verdict = "hang"
        elif stuck:
            verdict = "stuck"
        elif assertion or code != 0:
            verdict = "ended"
        elif kept == "lost":
            verdict = "lost"
        elif not named:
            verdict = "silent"
        else:
            verdict = "named"
        if verdict != "named":
            keep = os.path.join(self.out, "logs")
            os.makedirs(keep, exist_ok=True)
            shutil.copy(log_path, os.path.join(keep, "%s-%s-%s.log" % (folder, path.replace("/", "_"), damage)))
        shutil.rmtree(work, ignore_errors=True)
        return dict(folder=folder, path=path, damage=damage, pin=pin, hero=hero, exit=code, assertion="yes" if assertion else "no",
                    hang="yes" if hung else "no", named="yes" if named else "no", kept=kept,
                    reached="yes" if reached else "no", verdict=verdict)

    def run(self):
        self.prepare()
        self.map_readers()
        runs = self.cases()
        columns = ("folder", "path", "damage", "pin", "hero", "exit", "assertion", "hang", "named", "kept", "reached", "verdict")
        counts = {}
        # The runs of an earlier matrix into the same folder are kept, and not run again.
        path = os.path.join(self.out, "runs.tsv")
        kept = []
        if os.path.exists(path):
            with open(path) as table:
                kept = [line.rstrip("\n").split("\t") for line in table][1:]
        # A stuck or hung run on a machine that was busy for a minute is run again on request.
        kept = [row for row in kept if row[-1] not in self.args.again]
        done = {(row[0], row[1], row[2]) for row in kept}
        runs = [run for run in runs if run not in done]
        for row in kept:
            counts[row[-1]] = counts.get(row[-1], 0) + 1
        with open(path, "w") as table:
            table.write("\t".join(columns) + "\n")
            for row in kept:
                table.write("\t".join(row) + "\n")
            with Pool(self.args.jobs) as pool:
                for finished, result in enumerate(pool.map(self.run_one, runs), 1):
                    table.write("\t".join(str(result[c]) for c in columns) + "\n")
                    table.flush()
                    counts[result["verdict"]] = counts.get(result["verdict"], 0) + 1
                    if result["verdict"] not in ("named", "unreached"):
                        print("%s %s %s: %s (exit %s)" % (result["folder"], result["path"], result["damage"],
                                                          result["verdict"], result["exit"]), flush=True)
                    if finished % 100 == 0:
                        print("%d of %d runs: %s" % (finished, len(runs), counts), flush=True)
        summary = "%d runs over %d save and %d data files: %s\n" % (
            len(runs) + len(kept), len(self.save_files), len(self.data_files),
            ", ".join("%s %d" % item for item in sorted(counts.items())))
        with open(os.path.join(self.out, "summary.txt"), "w") as file:
            file.write(summary)
        print(summary, end="")
        return 0 if set(counts) <= {"named", "unreached"} else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--out", default="damage-matrix")
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--seconds", type=float, default=3.0, help="seconds in the state once it is reached")
    parser.add_argument("--patience", type=float, default=15.0,
                        help="seconds in the state a run waits for its log to name the file")
    parser.add_argument("--map-seconds", type=float, default=1.5, help="seconds in each state while mapping")
    parser.add_argument("--only", help="only the files whose path holds this")
    parser.add_argument("--skip", help="not the files whose path holds this")
    parser.add_argument("--again", default="", type=lambda text: set(filter(None, text.split(","))),
                        help="verdicts whose runs an earlier matrix into the folder made are run again (stuck,hang)")
    parser.add_argument("--order", choices=("kinds", "paths"), default="kinds")
    parser.add_argument("--limit", type=int, help="at most this many runs")
    args = parser.parse_args()
    args.jobs = max(1, min(args.jobs, MAX_JOBS))
    for tool in ("Xvfb", "strace", "xdotool"):
        if not shutil.which(tool):
            sys.exit("%s is not installed" % tool)
    matrix = Matrix(args)
    # A stop from outside (SIGTERM, Ctrl-C) still ends the games and servers and keeps the table.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(130))
    try:
        sys.exit(matrix.run())
    finally:
        matrix.cleanup()


if __name__ == "__main__":
    main()
