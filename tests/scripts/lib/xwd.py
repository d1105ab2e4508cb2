"""Reads the screen dumps the script tests take with xwd."""
import struct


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
    for y in range(0, height, step):
        line = pixels[y * stride:y * stride + width * size]
        row = []
        for x in range(0, width * size - size + 1, size * step):
            v = int.from_bytes(line[x:x + size], endian)
            row.append(((v >> 16) & 255, (v >> 8) & 255, v & 255))
        rows.append(row)
    return rows
