"""Reads the screen dumps the script tests take with xwd, and watches the screen until a check holds."""
import os
import struct
import subprocess
import sys
import tempfile
import time

# How long a watch waits for what it checks. It only ends a run that has hung: on a loaded
# machine the software renderer draws a few frames a second and a watch simply takes longer.
WATCH_LIMIT = float(os.environ.get('TB_WATCH_LIMIT', '300'))


def load(path, step=1):
    """The dump's pixels as rows of (red, green, blue), every step-th pixel of every step-th row."""
    data = open(path, 'rb').read()
    # The XWD header: 25 big-endian words, the window name, then the colour map.
    h = struct.unpack('>25I', data[:100])
    header, width, height, order, bpp, stride, ncolours = h[0], h[4], h[5], h[7], h[11], h[12], h[19]
    size = bpp // 8
    pixels = data[header + 12 * ncolours:]
    endian = 'little' if order == 0 else 'big'
    rows = []
    if size == 4 and endian == 'little':
        # The usual 32-bit dump: slicing the channels out of each row runs at C speed, a pixel
        # by pixel loop at about a second a frame.
        for y in range(0, height, step):
            line = pixels[y * stride:y * stride + width * 4]
            stride4 = 4 * step
            rows.append(list(zip(line[2::stride4], line[1::stride4], line[0::stride4])))
        return rows
    for y in range(0, height, step):
        line = pixels[y * stride:y * stride + width * size]
        row = []
        for x in range(0, width * size - size + 1, size * step):
            v = int.from_bytes(line[x:x + size], endian)
            row.append(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        rows.append(row)
    return rows


def grab(path):
    """Dumps the whole screen of $DISPLAY into path."""
    subprocess.run(['xwd', '-root', '-silent', '-out', path], check=True)


def watch(check, pid, step=1, keep=None):
    """Grabs the screen again and again and hands each frame's rows to check until it returns
    True. False when the game (process pid) has ended or the limit has passed. With keep, the
    last frame looked at stays in that file for a report."""
    deadline = time.monotonic() + WATCH_LIMIT
    path = keep or tempfile.mkstemp(suffix='.xwd')[1]
    try:
        while True:
            grab(path)
            if check(load(path, step)):
                return True
            try:
                os.kill(pid, 0)
            except ProcessLookupError:
                print('the game ended before the check held')
                return False
            if time.monotonic() > deadline:
                print(f'the check did not hold within {WATCH_LIMIT:.0f} s')
                return False
            time.sleep(0.1)
    finally:
        if not keep:
            os.remove(path)


def near(p, rgb, tol=6):
    return all(abs(p[i] - rgb[i]) <= tol for i in range(3))


def count(rows, rgb, tol=6):
    return sum(1 for row in rows for p in row if near(p, rgb, tol))


def where(rows, rgb, tol=6):
    return {(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if near(p, rgb, tol)}


def classify(rows, colours, tol=6):
    """The positions of each named colour's pixels (within tol in every channel), found in one
    pass over the frame through a table of every near shade: a frame is a million pixels."""
    shades = {}
    for name, (r, g, b) in colours.items():
        for dr in range(-tol, tol + 1):
            for dg in range(-tol, tol + 1):
                for db in range(-tol, tol + 1):
                    shades.setdefault((r + dr, g + dg, b + db), name)
    found = {name: set() for name in colours}
    lookup = shades.get
    for y, row in enumerate(rows):
        for x, p in enumerate(row):
            name = lookup(p)
            if name is not None:
                found[name].add((x, y))
    return found
