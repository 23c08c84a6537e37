#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""sample/check_history.py passes the committed folder and finds the faults planted in a chart
page: a broken or oversized PNG, a chart whose picture, points or line of values disagree, and a
jump between neighbouring points that a unit slip explains."""

import base64
import struct
import sys
import unittest
import zlib

sys.path.insert(0, sys.argv.pop(1))  # the folder of check_history.py
WORLD = sys.argv.pop(1)
import check_history  # noqa: E402
from check_world import World  # noqa: E402

LEFT, TOP, RIGHT, BOTTOM = 40, 5, 196, 63
POPULATION = [(1990, 57.366e6), (1995, 58.295e6), (2000, 59.511e6), (2010, 62.348e6), (2025, 68.751e6)]
LINE = '1990 57.4 M \u00b7 2000 59.5 M \u00b7 2010 62.3 M \u00b7 2025 68.8 M'


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)


def png(width, height, ink, texts=(), filter_kind=0):
    """An 8-bit palette PNG, white with the pixels of `ink` black; each row filtered with
    `filter_kind` (0 none, 1 sub, 2 up)."""
    rows = [bytearray(width) for _ in range(height)]
    for x, y in ink:
        if 0 <= x < width and 0 <= y < height:
            rows[y][x] = 1
    raw = bytearray()
    prior = bytearray(width)
    for row in rows:
        raw.append(filter_kind)
        for i, v in enumerate(row):
            raw.append((v - (row[i - 1] if filter_kind == 1 and i else prior[i] if filter_kind == 2 else 0)) & 255)
        prior = row
    out = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 3, 0, 0, 0))
    out += chunk(b'PLTE', bytes([255, 255, 255, 0, 0, 0]))
    for key, text in texts:
        out += chunk(b'tEXt', key.encode() + b'\0' + text.encode())
    return out + chunk(b'IDAT', zlib.compress(bytes(raw))) + chunk(b'IEND', b'')


def chart(points, series='population', drawn=None, filter_kind=0):
    """A chart as the generator lays it out: each point of `drawn` (all by default) marked."""
    values = [v for _, v in points]
    lo, hi = min(values), max(values)
    first, last = points[0][0], points[-1][0]
    ink = []
    for year, value in drawn if drawn is not None else points:
        x = round(LEFT + (RIGHT - LEFT) * (year - first) / (last - first))
        y = round(BOTTOM - (BOTTOM - TOP) * (value - lo) / (hi - lo)) if hi > lo else (TOP + BOTTOM) // 2
        ink += [(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    texts = [('Points', ','.join('%d %s' % (y, repr(v)) for y, v in points)),
             ('Plot', ','.join(str(v) for v in (LEFT, TOP, RIGHT, BOTTOM, lo, hi))),
             ('Series', series)]
    return png(200, 78, ink, texts, filter_kind)


def page(image, line=LINE):
    return ('<b>total:</b> 68,751,311 (2025 est.)<br><img src="data:image/png;base64,%s" width="200" '
            'height="78"><br>%s' % (base64.b64encode(image).decode(), line))


class CheckHistory(unittest.TestCase):
    def test_committed_folder_passes(self):
        self.assertEqual(check_history.check(World(WORLD)), [])

    def test_sound_charts_pass(self):
        internet = [(2000, 0.05), (2002, 3.1), (2010, 45.0), (2023, 93.0)]
        for name, text in [
            ('chart', page(chart(POPULATION))),
            ('no-break spaces in the line',
             page(chart(POPULATION), LINE.replace(' M', '\xa0M').replace('10 ', '10&nbsp;'))),
            ('rows filtered with Sub', page(chart(POPULATION, filter_kind=1))),
            ('rows filtered with Up', page(chart(POPULATION, filter_kind=2))),
            ('internet share growing from nothing', page(chart(internet, 'internetUsers'),
                                                         '2000 0.05 % \u00b7 2010 45 % \u00b7 2023 93 %')),
            ('flat series', page(chart([(2000, 2.0), (2005, 2.0), (2010, 2.0)], 'fertility'),
                                 '2000 2.00 \u00b7 2010 2.00')),
        ]:
            with self.subTest(name):
                self.assertEqual(check_history.check_page(text), [])

    def test_faults_fail(self):
        sound = chart(POPULATION)
        slipped = POPULATION[:2] + [(2000, 59.511e3)] + POPULATION[3:]
        falling_share = [(2010, 80.0), (2015, 0.08), (2020, 85.0)]
        broken_crc = bytearray(sound)
        broken_crc[40] ^= 1
        idat = sound.index(b'IDAT') - 4
        raw = bytearray(b'\x00' + bytes(4)) * 3
        raw[5] = 7
        bad_filter = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 4, 3, 8, 3, 0, 0, 0)) +
                      chunk(b'PLTE', bytes([255, 255, 255])) + chunk(b'IDAT', zlib.compress(bytes(raw))) +
                      chunk(b'IEND', b''))
        cases = [
            ('value off in the line', page(sound, LINE.replace('62.3 M', '6.23 M')), 'line says 6.23 M for 2010'),
            ('year without a point', page(sound, LINE.replace('2010', '2011')), 'no point for'),
            ('line stops early', page(sound, LINE.rsplit(' \u00b7 ', 1)[0]), 'line runs 1990 to 2010'),
            ('no line', page(sound, ''), 'without its line'),
            ('thousands for millions', page(chart(slipped), LINE.replace('59.5 M', '59,511')), 'a unit slip'),
            ('share read wrongly', page(chart(falling_share, 'internetUsers'),
                                        '2010 80 % \u00b7 2015 0.08 % \u00b7 2020 85 %'), 'a unit slip'),
            ('point not drawn', page(chart(POPULATION, drawn=POPULATION[:3] + POPULATION[4:])), 'point 2010'),
            ('plot range not the points\'', page(png(200, 78, [], [('Points', '1990 1,2000 2,2010 3'),
                                                                 ('Plot', '40,5,196,63,1,4'),
                                                                 ('Series', 'population')]),
                                                  '1990 1 \u00b7 2010 3'), 'plot spans'),
            ('damaged byte', page(bytes(broken_crc)), 'bad CRC'),
            ('cut short', page(sound[:idat + 30]), 'truncated'),
            ('unknown row filter', page(bad_filter), 'filter 7'),
            ('not a PNG', page(b'GIF89a' + sound[6:]), 'not a PNG signature'),
            ('too large for the pane', page(png(2000, 10, [])), 'more than the pane shows'),
            ('wider than the pane', page(png(300, 40, [(10, 10)], [('Points', '1990 1,2000 2,2010 3'),
                                                                   ('Plot', '40,5,296,35,1,3'),
                                                                   ('Series', 'population')]),
                                         '1990 1 \u00b7 2010 3'), 'wider than the pane'),
        ]
        for name, text, message in cases:
            with self.subTest(name):
                failures = check_history.check_page(text)
                self.assertTrue(any(message in f for f in failures), failures)


if __name__ == '__main__':
    unittest.main()
