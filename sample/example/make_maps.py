#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""Writes the example's map bitmaps (maps/NNN.bmp): 8-bit palette BMP files drawn from a few
polygons, so the example needs no image data from elsewhere. Run it from any folder; the
output is the same every time."""

import os
import struct

WIDTH, HEIGHT = 200, 150
PALETTE = [
    (0x9c, 0xc8, 0xea),  # 0 sea
    (0xe8, 0xe0, 0xb8),  # 1 neighbouring land
    (0x6f, 0xb0, 0x5a),  # 2 the country
    (0x30, 0x30, 0x30),  # 3 border
    (0xd0, 0x20, 0x20),  # 4 capital
]

# Per map: neighbour land polygons, the country polygon and the capital, in pixel
# coordinates with y downwards.
MAPS = {
    1: {  # Côte d'Ivoire
        "land": [[(0, 0), (200, 0), (200, 120), (0, 120)]],
        "sea": [[(0, 118), (60, 128), (120, 122), (200, 115), (200, 150), (0, 150)]],
        "country": [(45, 20), (110, 15), (150, 30), (158, 70), (150, 118), (110, 121),
                    (60, 127), (40, 105), (50, 70), (35, 45)],
        "capital": (112, 102),
    },
    2: {  # Åland Islands
        "land": [[(0, 0), (25, 0), (20, 150), (0, 150)], [(175, 0), (200, 0), (200, 150), (170, 150)]],
        "sea": [],
        "country": [(70, 50), (120, 40), (140, 70), (125, 105), (85, 110), (65, 85)],
        "capital": (95, 95),
    },
    3: {  # Liechtenstein
        "land": [[(0, 0), (200, 0), (200, 150), (0, 150)]],
        "sea": [],
        "country": [(85, 10), (115, 15), (120, 60), (125, 110), (110, 140), (90, 135),
                    (80, 90), (78, 40)],
        "capital": (100, 105),
    },
}


def inside(x, y, poly):
    """Even-odd rule for the pixel centre (x + 0.5, y + 0.5)."""
    px, py = x + 0.5, y + 0.5
    result = False
    for i in range(len(poly)):
        (x1, y1), (x2, y2) = poly[i], poly[i - 1]
        if (y1 > py) != (y2 > py):
            cross = x1 + (py - y1) * (x2 - x1) / (y2 - y1)
            if px < cross:
                result = not result
    return result


def draw(spec):
    pixels = [[0] * WIDTH for _ in range(HEIGHT)]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            colour = 0
            if any(inside(x, y, p) for p in spec["land"]):
                colour = 1
            if any(inside(x, y, p) for p in spec["sea"]):
                colour = 0
            if inside(x, y, spec["country"]):
                colour = 2
            pixels[y][x] = colour
    # Border: country pixels next to a pixel of another colour.
    border = [row[:] for row in pixels]
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if pixels[y][x] != 2:
                continue
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < WIDTH and 0 <= ny < HEIGHT and pixels[ny][nx] != 2:
                    border[y][x] = 3
    cx, cy = spec["capital"]
    for y in range(cy - 2, cy + 3):
        for x in range(cx - 2, cx + 3):
            border[y][x] = 4
    return border


def bmp(pixels):
    row_bytes = (WIDTH + 3) & ~3
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    rows = b"".join(bytes(pixels[y]) + b"\0" * (row_bytes - WIDTH)
                    for y in range(HEIGHT - 1, -1, -1))  # bottom-up
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, len(rows), 2835, 2835,
                       len(PALETTE), len(PALETTE))
    return header + info + palette + rows


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "maps")
    os.makedirs(folder, exist_ok=True)
    for number, spec in MAPS.items():
        with open(os.path.join(folder, "%03d.bmp" % number), "wb") as out:
            out.write(bmp(draw(spec)))


if __name__ == "__main__":
    main()
