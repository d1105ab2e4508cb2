#!/usr/bin/env python3
"""Frames of the game beside a peer program, measured from outside on the same pinned cores.

    tools/peer-frames.py [--cores 13,14] [--geo 1600x900,1920x1080] [--rounds 3]
                         [--build build] [--peer 'COMMAND'] [--beside 'what else runs']

Each case (the enemy gym and the first stage, entered through the developer menu's pin as
`./run.sh -devmenu` enters them, and the peer) runs alone on its own Xvfb of the screen size,
both pinned to the given cores, one case after the other and in turn over the rounds (the
order reversed every other round), so that a machine whose load drifts weighs on all alike.
After the case is up and a settling time, over a window of wall-clock time:

- frames presented: a small preloaded library counts every call that shows a frame
  (eglSwapBuffers, SDL_UpdateWindowSurface(Rects), SDL_RenderPresent, SDL_GL_SwapWindow), one
  counter per call in a shared page, and the busiest of them is the program's frame count
  (SDL_UpdateWindowSurface and SDL_UpdateWindowSurfaceRects count as one: a program that
  presents only what changed shows a whole frame through the first now and then);
- the CPU time of the program (all its threads) and of its X server, over those frames;
- what ran beside it: the load average, how busy the other cores were, the busiest programs on
  them, and any CPU time on the measured cores that was neither the program nor its server.

The peer is any program that shows frames through one of those calls; `--peer` takes its
command, in which {width}, {height} and {geo} stand for the screen size. By default it is
Debian's supertux package on its first level with SDL's renderer, which this project does not
need or install: `apt-get install supertux` for measuring only.

Every case's figures go to stdout as they end, and a table per screen at the end: frames a
second and CPU of the program a presented frame, each round's ratio to the peer of that round.
"""
import argparse
import mmap
import os
import shlex
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

# Calls that show a frame, in the order of the counters in the shared page.
PRESENT_CALLS = ['eglSwapBuffers', 'SDL_UpdateWindowSurface', 'SDL_UpdateWindowSurfaceRects', 'SDL_RenderPresent',
                 'SDL_GL_SwapWindow']
# Ways of showing a frame, by the counters they add up. The window surface is shown whole or in
# part, and the game does both (a whole frame after a change of scene, the changed rectangles
# otherwise): counting only the busier of the two loses those frames. SDL calls its own
# functions inside the library directly, so a frame never goes through two of these counters.
PRESENT_WAYS = [('eglSwapBuffers', [0]), ('SDL_UpdateWindowSurface(Rects)', [1, 2]), ('SDL_RenderPresent', [3]),
                ('SDL_GL_SwapWindow', [4])]

# The preloaded counter. It keeps no file open and writes nothing per frame: an atomic add into
# a page the measuring script maps too.
COUNTER_SOURCE = r'''
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>

static volatile uint64_t* s_counts;

__attribute__((constructor)) static void OpenCounters(void) {
    const char* path = getenv("PEER_FRAMES_COUNTERS");
    if (!path) return;
    int fd = open(path, O_RDWR);
    if (fd < 0) return;
    void* page = mmap(0, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    close(fd);
    if (page != MAP_FAILED) s_counts = (volatile uint64_t*)page;
}

static void Count(int call) {
    if (s_counts) __atomic_fetch_add(&s_counts[call], 1, __ATOMIC_RELAXED);
}

#define NEXT(name) static __typeof__(name)* next; if (!next) next = (__typeof__(name)*)dlsym(RTLD_NEXT, #name)

unsigned int eglSwapBuffers(void* display, void* surface);
int SDL_UpdateWindowSurface(void* window);
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count);
void SDL_RenderPresent(void* renderer);
void SDL_GL_SwapWindow(void* window);

unsigned int eglSwapBuffers(void* display, void* surface) {
    NEXT(eglSwapBuffers);
    Count(0);
    return next ? next(display, surface) : 0;
}
int SDL_UpdateWindowSurface(void* window) {
    NEXT(SDL_UpdateWindowSurface);
    Count(1);
    return next ? next(window) : -1;
}
int SDL_UpdateWindowSurfaceRects(void* window, const void* rects, int count) {
    NEXT(SDL_UpdateWindowSurfaceRects);
    Count(2);
    return next ? next(window, rects, count) : -1;
}
void SDL_RenderPresent(void* renderer) {
    NEXT(SDL_RenderPresent);
    Count(3);
    if (next) next(renderer);
}
void SDL_GL_SwapWindow(void* window) {
    NEXT(SDL_GL_SwapWindow);
    Count(4);
    if (next) next(window);
}
'''

GAME_SCENES = [
    # (case name, developer menu pin, game state whose world the log names when it is built)
    ('enemy gym', 'Gyms|Enemy#Gym', 7),
    ('first stage', 'Levels|Plains#Intro', 13),
]
PEER = 'the peer'

TICK = os.sysconf('SC_CLK_TCK')


def parse_args():
    ap = argparse.ArgumentParser(description=__doc__.split('\n\n')[0],
                                 formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    ap.add_argument('--cores', default='13,14', help='cores every case is pinned to (taskset list)')
    ap.add_argument('--geo', default='1600x900,1920x1080', help='screen sizes, comma separated')
    ap.add_argument('--rounds', type=int, default=3)
    ap.add_argument('--window', type=float, default=30.0, help='seconds measured per case')
    ap.add_argument('--settle', type=float, default=10.0, help='seconds between a case being up and the window')
    ap.add_argument('--root', default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument('--build', default='', help='the build folder (bin/game and data/); default ROOT/build')
    ap.add_argument('--peer', default='', help='the peer\'s command; {width}, {height}, {geo} are replaced')
    ap.add_argument('--only', default='', help='cases to run, comma separated: gym, stage, peer')
    ap.add_argument('--beside', default='', help='a note of what runs beside the measurement, printed with it')
    ap.add_argument('--out', default=os.path.join(tempfile.gettempdir(), 'peer-frames'))
    return ap.parse_args()


def process_cpu(pid):
    """User and system seconds of a process and all its threads, or None once it has gone."""
    try:
        with open(f'/proc/{pid}/stat') as f:
            fields = f.read().rsplit(')', 1)[1].split()
    except OSError:
        return None
    return (int(fields[11]) + int(fields[12])) / TICK


def core_times():
    """Busy and total seconds of every core, by core number."""
    cores = {}
    with open('/proc/stat') as f:
        for line in f:
            name, *ticks = line.split()
            if not name.startswith('cpu') or name == 'cpu':
                continue
            t = [int(v) for v in ticks]
            idle = t[3] + t[4]
            cores[int(name[3:])] = ((sum(t[:8]) - idle) / TICK, sum(t[:8]) / TICK)
    return cores


def programs_cpu():
    """CPU seconds of every process now running, with its name, by pid."""
    result = {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            with open(f'/proc/{entry}/stat') as f:
                text = f.read()
        except OSError:
            continue
        name = text[text.index('(') + 1:text.rindex(')')]
        fields = text.rsplit(')', 1)[1].split()
        result[int(entry)] = (name, (int(fields[11]) + int(fields[12])) / TICK)
    return result


def core_list(text):
    cores = set()
    for part in text.split(','):
        lo, _, hi = part.partition('-')
        cores.update(range(int(lo), int(hi or lo) + 1))
    return cores


class Beside:
    """What the rest of the machine did over one measured window."""

    def __init__(self, measured):
        self.measured = measured
        self.load0 = os.getloadavg()[0]
        self.cores0 = core_times()
        self.programs0 = programs_cpu()

    def finish(self, own_seconds, frames, own_pids):
        cores1 = core_times()
        programs1 = programs_cpu()
        load1 = os.getloadavg()[0]
        others = [c for c in cores1 if c not in self.measured]

        def busy(cores):
            b = sum(cores1[c][0] - self.cores0[c][0] for c in cores)
            t = sum(cores1[c][1] - self.cores0[c][1] for c in cores)
            return b, t

        ob, ot = busy(others)
        mb, _ = busy(self.measured)
        by_name = {}
        for pid, (name, seconds) in programs1.items():
            if pid in own_pids:
                continue
            before = self.programs0.get(pid)
            spent = seconds - (before[1] if before and before[0] == name else 0.0)
            by_name[name] = by_name.get(name, 0.0) + spent
        busiest = sorted(by_name.items(), key=lambda kv: -kv[1])[:4]
        stray_ms = (mb - own_seconds) * 1000.0 / frames if frames else float('nan')
        return {
            'load': (self.load0, load1),
            'other_cores_busy': ob / ot if ot else 0.0,
            'busiest': busiest,
            'stray_ms': stray_ms,
        }


class Counters:
    """The shared page the preloaded library counts presents into."""

    def __init__(self, path):
        self.path = path
        with open(path, 'wb') as f:
            f.write(b'\0' * 4096)
        self.file = open(path, 'r+b')
        self.page = mmap.mmap(self.file.fileno(), 4096)

    def read(self):
        return struct.unpack_from('<%dQ' % len(PRESENT_CALLS), self.page, 0)

    def close(self):
        self.page.close()
        self.file.close()


def start_xvfb(geo, cores):
    """An X server of the screen size on a display no other server holds. The servers' own
    choice (-displayfd) trusts their lock files, which a shared machine's clean-ups may have
    removed; a display whose socket or lock file exists is left alone here."""
    for number in range(200 + os.getpid() % 100, 600):
        if os.path.exists(f'/tmp/.X11-unix/X{number}') or os.path.exists(f'/tmp/.X{number}-lock'):
            continue
        server = subprocess.Popen(['taskset', '-c', cores, 'Xvfb', f':{number}', '-screen', '0', geo + 'x24',
                                   '-nolisten', 'tcp'], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                  start_new_session=True)
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and server.poll() is None:
            if os.path.exists(f'/tmp/.X11-unix/X{number}'):
                return server, f':{number}'
            time.sleep(0.05)
        stop(server, signal.SIGTERM)
    sys.exit('no display for Xvfb')


def stop(process, signum):
    if process.poll() is not None:
        return
    process.send_signal(signum)
    try:
        process.wait(15)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class Case:
    """One program to measure: its command, folder, environment and when it counts as up."""

    def __init__(self, name, command, cwd, env, is_up):
        self.name, self.command, self.cwd, self.env, self.is_up = name, command, cwd, env, is_up


def game_case(a, build, scene, folder):
    name, pin, state = scene
    save = os.path.join(folder, 'xdg', 'Tamberlow Games', 'Gorvin Ruzeze')
    os.makedirs(save)
    pin_text = os.path.join(folder, 'devmenu.txt')
    with open(pin_text, 'w') as f:
        f.write(f'uAutoBootGameState={pin}\n')
    subprocess.check_call([os.path.join(build, 'bin', 'tool_settings'), 'write', pin_text,
                           os.path.join(save, 'devmenu.bin')], stdout=subprocess.DEVNULL)
    line = f'World for game state {state}\n'

    def is_up(log, counts):
        with open(log, errors='ignore') as f:
            return line in f.read()

    env = dict(XDG_DATA_HOME=os.path.join(folder, 'xdg'), SDL_VIDEODRIVER='x11', TB_HEADLESS='1')
    return Case(name, ['./bin/game', '-devmenu'], build, env, is_up)


def default_peer():
    exe = shutil.which('supertux2') or shutil.which('supertux2', path='/usr/games')
    if not exe:
        sys.exit('no peer: install Debian\'s supertux package (apt-get install supertux) or give --peer')
    out = subprocess.run([exe, '--print-datadir'], capture_output=True, text=True).stdout.strip().splitlines()
    level = os.path.join(out[-1], 'levels', 'world1', 'welcome_antarctica.stl')
    return [exe, '--renderer', 'sdl', '--fullscreen', '--geometry', '{geo}', '--disable-sound', '--disable-music',
            level]


def peer_case(a, geo, folder):
    width, height = geo.split('x')
    words = shlex.split(a.peer) if a.peer else default_peer()
    command = [w.format(width=width, height=height, geo=geo) for w in words]
    home = os.path.join(folder, 'home')
    os.makedirs(home)

    def is_up(log, counts):
        return max(counts) >= 60

    return Case(PEER, command, folder, dict(HOME=home, XDG_CONFIG_HOME=os.path.join(home, '.config'),
                                            XDG_DATA_HOME=os.path.join(home, '.local', 'share')), is_up)


def measure(a, case, geo, folder, shim):
    """Runs one case on its own X server and returns its figures, or None when it never came up."""
    measured = core_list(a.cores)
    counters = Counters(os.path.join(folder, 'counters'))
    log = os.path.join(folder, 'log')
    server, display = start_xvfb(geo, a.cores)
    env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER='dummy', PEER_FRAMES_COUNTERS=counters.path,
               LD_PRELOAD=shim, **case.env)
    with open(log, 'w') as out:
        program = subprocess.Popen(['taskset', '-c', a.cores] + case.command, cwd=case.cwd, env=env, stdout=out,
                                   stderr=subprocess.STDOUT)
    try:
        deadline = time.monotonic() + 180
        while not case.is_up(log, counters.read()):
            if program.poll() is not None or time.monotonic() > deadline:
                print(f'{case.name} at {geo}: never came up (see {log})', flush=True)
                return None
            time.sleep(0.2)
        time.sleep(a.settle)
        beside = Beside(measured)
        c0, p0, x0, t0 = counters.read(), process_cpu(program.pid), process_cpu(server.pid), time.monotonic()
        time.sleep(a.window)
        c1, p1, x1, t1 = counters.read(), process_cpu(program.pid), process_cpu(server.pid), time.monotonic()
        if program.poll() is not None or None in (p0, p1, x0, x1):
            print(f'{case.name} at {geo}: ended during the window (see {log})', flush=True)
            return None
    finally:
        stop(program, signal.SIGINT)
        stop(server, signal.SIGTERM)
        counters.close()
    calls = [n1 - n0 for n0, n1 in zip(c0, c1)]
    presents = [sum(calls[i] for i in counters) for _, counters in PRESENT_WAYS]
    call = max(range(len(presents)), key=lambda i: presents[i])
    frames = presents[call]
    seconds = t1 - t0
    own = (p1 - p0) + (x1 - x0)
    result = {
        'case': case.name, 'geo': geo, 'frames': frames, 'fps': frames / seconds, 'call': PRESENT_WAYS[call][0],
        'program_ms': (p1 - p0) * 1000.0 / frames if frames else float('nan'),
        'xvfb_ms': (x1 - x0) * 1000.0 / frames if frames else float('nan'),
    }
    result.update(beside.finish(own, frames, {program.pid, server.pid}))
    return result


def describe(r):
    busiest = ', '.join(f'{n} {s:.0f} s' for n, s in r['busiest'])
    return (f"{r['case']} at {r['geo']}: {r['fps']:.1f} fps ({r['call']}), program {r['program_ms']:.2f} ms and "
            f"Xvfb {r['xvfb_ms']:.2f} ms of CPU a frame; beside it: load {r['load'][0]:.1f}-{r['load'][1]:.1f}, "
            f"other cores {r['other_cores_busy'] * 100:.0f} % busy (busiest: {busiest}), "
            f"others on the measured cores {r['stray_ms']:.2f} ms a frame")


def summary(results, geos, rounds):
    print('\n| screen | case | frames a second | CPU of the program a presented frame | '
          'against the peer of the round | load average |')
    print('|---|---|---|---|---|---|')
    for geo in geos:
        peers = {r: x for (g, n, r), x in results.items() if g == geo and n == PEER}
        for name in [s[0] for s in GAME_SCENES] + [PEER]:
            rows = [(r, results[(geo, name, r)]) for r in range(1, rounds + 1) if (geo, name, r) in results]
            if not rows:
                continue
            fps = ', '.join(f"{x['fps']:.1f}" for _, x in rows)
            ms = ', '.join(f"{x['program_ms']:.2f}" for _, x in rows)
            ratio = ', '.join(f"{x['program_ms'] / peers[r]['program_ms']:.2f}" if r in peers else '-'
                              for r, x in rows) if name != PEER else ''
            load = ', '.join(f"{x['load'][0]:.0f}-{x['load'][1]:.0f}" for _, x in rows)
            print(f'| {geo} | {name} | {fps} | {ms} ms | {ratio} | {load} |')


def main():
    a = parse_args()
    build = os.path.abspath(a.build or os.path.join(a.root, 'build'))
    for need in ('bin/game', 'bin/tool_settings', 'data'):
        if not os.path.exists(os.path.join(build, need)):
            sys.exit(f'{build}/{need} is missing: build the game and its sample data first '
                     '(cmake --build build --target game sampledata)')
    for tool in ('Xvfb', 'taskset', 'cc'):
        if not shutil.which(tool):
            sys.exit(f'{tool} is not installed')
    os.makedirs(a.out, exist_ok=True)
    shim = os.path.join(a.out, 'present-counter.so')
    source = os.path.join(a.out, 'present-counter.c')
    with open(source, 'w') as f:
        f.write(COUNTER_SOURCE)
    subprocess.check_call(['cc', '-shared', '-fPIC', '-O2', '-o', shim, source, '-ldl'])
    geos = [g for g in a.geo.split(',') if g]
    wanted = set(a.only.split(',')) if a.only else {'gym', 'stage', 'peer'}
    keys = {'enemy gym': 'gym', 'first stage': 'stage', PEER: 'peer'}
    cases = [GAME_SCENES[0], PEER, GAME_SCENES[1]]
    cases = [c for c in cases if keys[c if c == PEER else c[0]] in wanted]
    print(f'cores {a.cores}, screens {", ".join(geos)}, {a.rounds} rounds of {a.window:.0f} s a case'
          + (f'; beside it: {a.beside}' if a.beside else ''), flush=True)
    results = {}
    for r in range(1, a.rounds + 1):
        order = cases if r % 2 else list(reversed(cases))
        for geo in geos:
            for c in order:
                folder = os.path.join(a.out, f'r{r}-{geo}-{keys[c if c == PEER else c[0]]}')
                shutil.rmtree(folder, ignore_errors=True)
                os.makedirs(folder)
                case = peer_case(a, geo, folder) if c == PEER else game_case(a, build, c, folder)
                result = measure(a, case, geo, folder, shim)
                if result:
                    results[(geo, case.name, r)] = result
                    print(describe(result), flush=True)
    summary(results, geos, a.rounds)


if __name__ == '__main__':
    main()
