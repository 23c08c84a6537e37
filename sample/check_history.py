#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""Checks the images and charts of the sample world database's source folder (sample/world).
Every "data:" image of a data screen must be a valid PNG the pane shows (at most 1024 pixels on
a side) and small; every chart (a PNG with the "Points", "Plot" and "Series" texts the generator
writes) must draw its points, agree with the line of values under it, and hold no jump between
neighbouring points that a unit slip explains. No network, standard library only.

Usage: check_history.py WORLD_DIR
Prints one line per failure and exits 1 when there is any.
"""

import base64
import html
import os
import re
import struct
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from check_world import World  # noqa: E402

MAX_SIDE = 1024          # the pane shows no larger image
MAX_CHART_WIDTH = 236    # the pane's width: a chart wider than this needs sideways scrolling
MAX_CHART_BYTES = 1600   # a chart shares its record's 4500 bytes with the page
MAX_RECORD = 4500
# Neighbouring points this many times apart are a unit slip (thousands for millions, a share
# read as a count); only an internet share under 1 % may grow faster.
SLIP = 30
GROWS_FROM_NOTHING = {'internetUsers'}

IMAGE = re.compile(r'<img\b[^>]*?\bsrc="data:([^;,"]*);base64,([^"]*)"[^>]*>', re.I)
LINE_ITEM = re.compile(r'(\d{4}) (\$?)(\d{1,3}(?:,\d{3})*(?:\.(\d+))?)(?: (M|B|%))?$')
SCALE = {'M': 1e6, 'B': 1e9}


class PngError(ValueError):
    pass


class Png:
    """A decoded PNG: size, palette, unfiltered rows and text chunks."""

    def __init__(self, data):
        if data[:8] != b'\x89PNG\r\n\x1a\n':
            raise PngError('not a PNG signature')
        pos = 8
        self.texts = {}
        self.palette = None
        idat = []
        header = None
        seen_end = False
        while pos < len(data):
            if pos + 12 > len(data):
                raise PngError('truncated chunk at byte %d' % pos)
            length, kind = struct.unpack('>I4s', data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if len(body) != length or pos + 12 + length > len(data):
                raise PngError('truncated %s chunk' % kind.decode('latin-1'))
            crc, = struct.unpack('>I', data[pos + 8 + length:pos + 12 + length])
            if zlib.crc32(kind + body) & 0xffffffff != crc:
                raise PngError('bad CRC in %s chunk' % kind.decode('latin-1'))
            pos += 12 + length
            if header is None and kind != b'IHDR':
                raise PngError('first chunk is %s, not IHDR' % kind.decode('latin-1'))
            if kind == b'IHDR':
                if length != 13:
                    raise PngError('IHDR of %d bytes' % length)
                header = struct.unpack('>IIBBBBB', body)
            elif kind == b'PLTE':
                if length % 3 or not 0 < length <= 768:
                    raise PngError('palette of %d bytes' % length)
                self.palette = [tuple(body[i:i + 3]) for i in range(0, length, 3)]
            elif kind == b'IDAT':
                idat.append(body)
            elif kind == b'tEXt':
                key, _, text = body.partition(b'\0')
                self.texts[key.decode('latin-1')] = text.decode('latin-1')
            elif kind == b'zTXt':
                key, _, rest = body.partition(b'\0')
                if rest[:1] != b'\0':
                    raise PngError('zTXt with compression method %r' % rest[:1])
                try:
                    self.texts[key.decode('latin-1')] = zlib.decompress(rest[1:]).decode('latin-1')
                except zlib.error as e:
                    raise PngError('zTXt %s: %s' % (key.decode('latin-1'), e))
            elif kind == b'IEND':
                seen_end = True
                break
        if header is None or not seen_end or not idat:
            raise PngError('missing IHDR, IDAT or IEND')
        self.width, self.height, depth, colour, method, filtering, interlace = header
        if not (0 < self.width <= MAX_SIDE and 0 < self.height <= MAX_SIDE):
            raise PngError('%d x %d pixels, more than the pane shows' % (self.width, self.height))
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
        depths = {0: (1, 2, 4, 8, 16), 2: (8, 16), 3: (1, 2, 4, 8), 4: (8, 16), 6: (8, 16)}
        if channels is None or depth not in depths[colour] or method or filtering or interlace:
            raise PngError('unsupported header %r' % (header,))
        if colour == 3 and not self.palette:
            raise PngError('palette image without a palette')
        bits = depth * channels
        row_bytes = (self.width * bits + 7) // 8
        try:
            raw = zlib.decompress(b''.join(idat))
        except zlib.error as e:
            raise PngError('image data: %s' % e)
        if len(raw) != (row_bytes + 1) * self.height:
            raise PngError('image data of %d bytes, %d expected' % (len(raw), (row_bytes + 1) * self.height))
        self.rows = self._unfilter(raw, row_bytes, max(1, bits // 8))
        self.bits = bits
        self.colour = colour
        if colour == 3 and len(self.palette) < 1 << bits:
            if any(self.sample(x, y) >= len(self.palette) for y in range(self.height) for x in range(self.width)):
                raise PngError('pixel beyond the palette')

    @staticmethod
    def _unfilter(raw, row_bytes, bpp):
        rows = []
        prior = bytearray(row_bytes)
        for y in range(len(raw) // (row_bytes + 1)):
            kind = raw[y * (row_bytes + 1)]
            cur = bytearray(raw[y * (row_bytes + 1) + 1:(y + 1) * (row_bytes + 1)])
            if kind > 4:
                raise PngError('row %d has filter %d' % (y, kind))
            for i in range(row_bytes if kind else 0):
                a = cur[i - bpp] if i >= bpp else 0
                b = prior[i]
                c = prior[i - bpp] if i >= bpp else 0
                if kind == 1:
                    cur[i] = (cur[i] + a) & 255
                elif kind == 2:
                    cur[i] = (cur[i] + b) & 255
                elif kind == 3:
                    cur[i] = (cur[i] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            rows.append(bytes(cur))
            prior = cur
        return rows

    def sample(self, x, y):
        """The first sample of pixel (x, y): the palette index of a palette image."""
        row = self.rows[y]
        if self.bits >= 8:
            return row[x * (self.bits // 8)]
        per = 8 // self.bits
        return (row[x // per] >> (8 - self.bits * (x % per + 1))) & ((1 << self.bits) - 1)

    def is_blank(self, x, y):
        """Whether pixel (x, y) is background white (or outside the image)."""
        if not (0 <= x < self.width and 0 <= y < self.height):
            return True
        return self.colour == 3 and self.palette[self.sample(x, y)] == (255, 255, 255)


def parse_points(text):
    points = []
    for item in text.split(','):
        year, value = item.split(' ')
        points.append((int(year), float(value)))
    return points


def is_slip(series, earlier, later):
    if series in GROWS_FROM_NOTHING and earlier < later and earlier < 1:
        return False
    if earlier == later:
        return False
    if earlier <= 0 or later <= 0:
        return True
    return max(earlier, later) / min(earlier, later) >= SLIP


def check_chart(png, line):
    """The failures of one chart: its points, picture and line of values."""
    failures = []
    try:
        points = parse_points(png.texts['Points'])
        left, top, right, bottom, lo, hi = (float(v) for v in png.texts['Plot'].split(','))
        series = png.texts['Series']
    except (KeyError, ValueError) as e:
        return ['chart without readable Points, Plot and Series (%s)' % e]
    years = [y for y, _ in points]
    if len(points) < 3:
        failures.append('chart of %d points' % len(points))
    if years != sorted(set(years)):
        failures.append('points not one per year in order: %s' % years)
    values = [v for _, v in points]
    if values and (min(values) != lo or max(values) != hi):
        failures.append('plot spans %g to %g, the points %g to %g' % (lo, hi, min(values), max(values)))
    if png.width > MAX_CHART_WIDTH:
        failures.append('chart %d pixels wide, wider than the pane' % png.width)
    for (y0, v0), (y1, v1) in zip(points, points[1:]):
        if is_slip(series, v0, v1):
            failures.append('%s jumps from %g in %d to %g in %d, a unit slip' % (series, v0, y0, v1, y1))
    # Each point is drawn where the plot puts it.
    if points and not failures:
        first, last = years[0], years[-1]
        for year, value in points:
            x = round(left + (right - left) * (year - first) / max(last - first, 1))
            y = round((top + bottom) / 2) if hi == lo else round(bottom - (bottom - top) * (value - lo) / (hi - lo))
            if png.is_blank(x, y):
                failures.append('point %d %g not drawn at (%d, %d)' % (year, value, x, y))
    # The line of values names points of the chart, the first and the last among them.
    by_year = dict(points)
    items = [s.strip().replace('\xa0', ' ') for s in html.unescape(line).split('\u00b7')] if line else []
    if not items or not items[0]:
        return failures + ['chart without its line of values']
    named = []
    for item in items:
        m = LINE_ITEM.match(item)
        if not m:
            failures.append('line item "%s" in no known form' % item)
            continue
        year = int(m.group(1))
        named.append(year)
        shown = float(m.group(3).replace(',', '')) * SCALE.get(m.group(5), 1)
        digits = len(m.group(4) or '')
        slack = 0.5 * 10 ** -digits * SCALE.get(m.group(5), 1) + 1e-4 * abs(shown) + 1e-9
        if year not in by_year:
            failures.append('line names %d, which the chart has no point for' % year)
        elif abs(by_year[year] - shown) > slack:
            failures.append('line says %s for %d, the chart %g' % (item[5:], year, by_year[year]))
    if named and years and (named[0] != years[0] or named[-1] != years[-1]):
        failures.append('line runs %d to %d, the chart %d to %d' % (named[0], named[-1], years[0], years[-1]))
    return failures


def line_after(page, end):
    """The plain text after an image: from the next line break up to the next tag."""
    m = re.match(r'\s*<br\s*/?>([^<]*)', page[end:], re.I)
    return m.group(1).strip() if m else ''


def check_page(page):
    failures = []
    if len(page.encode('cp1252', errors='replace')) > MAX_RECORD:
        failures.append('page of more than %d bytes' % MAX_RECORD)
    for m in IMAGE.finditer(page):
        if m.group(1).lower() != 'image/png':
            continue
        try:
            data = base64.b64decode(m.group(2), validate=True)
            png = Png(data)
        except (ValueError, base64.binascii.Error) as e:
            failures.append('image is not a valid PNG: %s' % e)
            continue
        if 'Points' in png.texts:
            if len(data) > MAX_CHART_BYTES:
                failures.append('chart of %d bytes' % len(data))
            failures += check_chart(png, line_after(page, m.end()))
    return failures


def check(world):
    failures = []
    for row, code in enumerate(world.codes):
        for sub in world.subs:
            page = world.page(row, sub)
            if page and '<img' in page:
                failures += ['%s %s: %s' % (code, sub, f) for f in check_page(page)]
    return failures


def count_charts(world):
    return sum((world.page(row, sub) or '').count('data:image/png')
               for row in range(len(world.codes)) for sub in world.subs)


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    world = World(argv[1])
    failures = check(world)
    for line in failures:
        print('check_history: ' + line)
    if failures:
        print('check_history: %d failures' % len(failures))
        return 1
    print('check_history: %d images, all checks passed' % count_charts(world))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
