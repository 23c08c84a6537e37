// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// The chart of a series over time, drawn as a small 2-bit palette PNG for the 240-pixel screen:
// the line through the points (each point marked), the lowest and the highest value beside the
// plot's bottom and top lines, the first and the last year under its ends. The points and the
// plot's place go into the file as text so a check can compare the picture with the line of
// values under it: "Points" ("year value,..."), "Plot" (left, top, right and bottom pixel of the
// line's reach, lowest and highest value) and "Series" (the series' key). Pixels are drawn 1:1;
// the screen enlarges the whole display by whole factors, so the chart stays sharp at every
// enlargement.

const zlib = require('zlib');

const WIDTH = 200;
const HEIGHT = 78;
const WHITE = 0;
const GRID = 1;
const INK = 2;
const LINE = 3;
const PALETTE = [[255, 255, 255], [200, 200, 200], [40, 40, 40], [0, 70, 170]];

// How each series is written: `digits` after the point (or significant digits for counts), and
// the unit after the number.
const UNITS = {
  population: { title: 'Population', unit: '' },
  lifeExpectancy: { title: 'Life expectancy at birth, years', unit: '' },
  fertility: { title: 'Total fertility rate, children per woman', unit: '' },
  infantMortality: { title: 'Infant mortality rate, deaths per 1,000 live births', unit: '' },
  medianAge: { title: 'Median age, years', unit: '' },
  gdpPerCapita: { title: 'GDP per capita (PPP), US dollars', unit: '$' },
  internetUsers: { title: 'Internet users, percent of population', unit: '%' },
};

function withCommas(n) {
  return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ',');
}

// Three significant digits, kept whole above 100: 8.93, 57.4, 143.
function sig3(v) {
  if (v >= 100) return String(Math.round(v));
  if (v >= 10) return v.toFixed(1);
  return v.toFixed(2);
}

// The value as the line and the chart write it ("57.4 M", "$47,500", "86.8 %", "1.89").
function formatValue(key, v) {
  switch (key) {
    case 'population':
      if (v >= 999.5e6) return sig3(v / 1e9) + ' B';
      if (v >= 999.5e3) return sig3(v / 1e6) + ' M';
      return withCommas(Math.round(v));
    case 'gdpPerCapita':
      return '$' + withCommas(Math.round(v));
    case 'internetUsers':
      return (v >= 10 ? String(Math.round(v)) : v >= 1 ? v.toFixed(1) : v.toFixed(2)) + ' %';
    case 'fertility':
      return v.toFixed(2);
    default:
      return v.toFixed(1);
  }
}

// The years the compact line names: the first and the last, and between them the points
// nearest to 2000, 2010 and 2020, each at least three years from the others.
function lineYears(points) {
  const years = points.map((p) => p.year);
  const chosen = [years[0], years[years.length - 1]];
  for (const mark of [2000, 2010, 2020]) {
    let best = null;
    for (const y of years) {
      if (best === null || Math.abs(y - mark) < Math.abs(best - mark)) best = y;
    }
    if (Math.abs(best - mark) <= 3 && chosen.every((c) => Math.abs(c - best) >= 3)) chosen.push(best);
  }
  return chosen.sort((a, b) => a - b);
}

// "1990 57.4 M · 2000 59.1 M · 2010 62.3 M · 2025 68.8 M" (· is 0xB7 in Windows-1252). Within
// an item the spaces are no-break spaces (0xA0), so the line wraps only between items.
function compactLine(points, key) {
  const byYear = new Map(points.map((p) => [p.year, p.value]));
  return lineYears(points).map((y) => `${y} ${formatValue(key, byYear.get(y))}`.replace(/ /g, '\u00a0'))
    .join(' \u00b7 ');
}

// ---- the font ---------------------------------------------------------------------------------

// 5 x 7 glyphs, one string per row, '#' for ink (the comma reaches two rows below); 6 pixels
// apart. Only what labels use.
const GLYPHS = {
  '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
  '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
  '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
  '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
  '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
  '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
  '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
  '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
  '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
  '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
  '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
  ',': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..', '..#..', '.#...'],
  '$': ['..#..', '.####', '#.#..', '.###.', '..#.#', '####.', '..#..'],
  '%': ['##...', '##..#', '...#.', '..#..', '.#...', '#..##', '...##'],
  'k': ['#....', '#....', '#..#.', '#.#..', '##...', '#.#..', '#..#.'],
  'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
  'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
  ' ': ['.....', '.....', '.....', '.....', '.....', '.....', '.....'],
};
const GLYPH_W = 5;
const ADVANCE = 6;

function textWidth(text) {
  return text.length * ADVANCE - 1;
}

// ---- drawing ----------------------------------------------------------------------------------

class Canvas {
  constructor(w, h) {
    this.w = w;
    this.h = h;
    this.px = new Uint8Array(w * h).fill(WHITE);
  }

  set(x, y, c) {
    if (x >= 0 && y >= 0 && x < this.w && y < this.h) this.px[y * this.w + x] = c;
  }

  text(x, y, s, c) {
    for (const ch of s) {
      const g = GLYPHS[ch];
      if (!g) throw new Error(`no glyph for "${ch}"`);
      for (let r = 0; r < g.length; r++) {
        for (let k = 0; k < GLYPH_W; k++) if (g[r][k] === '#') this.set(x + k, y + r, c);
      }
      x += ADVANCE;
    }
  }

  // A line two pixels thick: each step of the longer axis paints the pixel and the one below it
  // (or beside it, for steep lines).
  line(x0, y0, x1, y1, c) {
    const steps = Math.max(Math.abs(x1 - x0), Math.abs(y1 - y0), 1);
    const steep = Math.abs(y1 - y0) > Math.abs(x1 - x0);
    for (let i = 0; i <= steps; i++) {
      const x = Math.round(x0 + (x1 - x0) * i / steps);
      const y = Math.round(y0 + (y1 - y0) * i / steps);
      this.set(x, y, c);
      if (steep) this.set(x + 1, y, c); else this.set(x, y + 1, c);
    }
  }

  // PNG: colour type 3 (palette), 2 bits per pixel, filter 0 on every row; each [keyword, text]
  // of `texts` as a tEXt chunk, or zTXt when it is long.
  png(texts) {
    const rowBytes = Math.ceil(this.w / 4);
    const raw = Buffer.alloc((rowBytes + 1) * this.h);
    for (let y = 0; y < this.h; y++) {
      const base = y * (rowBytes + 1);
      for (let x = 0; x < this.w; x++) {
        raw[base + 1 + (x >> 2)] |= this.px[y * this.w + x] << (6 - 2 * (x & 3));
      }
    }
    const ihdr = Buffer.alloc(13);
    ihdr.writeUInt32BE(this.w, 0);
    ihdr.writeUInt32BE(this.h, 4);
    ihdr.set([2, 3, 0, 0, 0], 8);
    const chunks = [chunk('IHDR', ihdr), chunk('PLTE', Buffer.from(PALETTE.flat()))];
    for (const [keyword, text] of texts) {
      const data = Buffer.from(text, 'latin1');
      chunks.push(data.length > 80
        ? chunk('zTXt', Buffer.concat([Buffer.from(`${keyword}\0\0`, 'latin1'), zlib.deflateSync(data, { level: 9 })]))
        : chunk('tEXt', Buffer.from(`${keyword}\0${text}`, 'latin1')));
    }
    chunks.push(chunk('IDAT', zlib.deflateSync(raw, { level: 9, memLevel: 9 })), chunk('IEND', Buffer.alloc(0)));
    return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), ...chunks]);
  }
}

const CRC_TABLE = (() => {
  const t = new Uint32Array(256);
  for (let n = 0; n < 256; n++) {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    t[n] = c >>> 0;
  }
  return t;
})();

function crc32(buf) {
  let c = 0xffffffff;
  for (const b of buf) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

// The chart of `series` ([{year, value}], sorted by year, at least two) as PNG bytes.
// `key` names the series (how its labels are written).
function chartPng(series, { key }) {
  // Five significant digits are far finer than a pixel or a label, and are what the file states.
  const points = series.map((p) => ({ year: p.year, value: +p.value.toPrecision(5) }));
  const values = points.map((p) => p.value);
  const lo = Math.min(...values);
  const hi = Math.max(...values);
  const loText = formatValue(key, lo).replace(' ', '');
  const hiText = formatValue(key, hi).replace(' ', '');
  const first = points[0].year;
  const last = points[points.length - 1].year;

  const c = new Canvas(WIDTH, HEIGHT);
  const x0 = Math.max(textWidth(loText), textWidth(hiText)) + 4;
  const x1 = WIDTH - 3;
  const y0 = 4;
  const y1 = HEIGHT - 13;
  // The plot's top and bottom lines stand for the highest and the lowest value; the years run
  // from the left to the right edge.
  for (let x = x0; x <= x1; x += 2) { c.set(x, y0, GRID); c.set(x, y1, GRID); }
  for (let y = y0; y <= y1; y++) c.set(x0 - 1, y, GRID);
  c.text(x0 - 3 - textWidth(hiText), y0 - 3, hiText, INK);
  c.text(x0 - 3 - textWidth(loText), y1 - 3, loText, INK);
  c.text(x0, y1 + 5, String(first), INK);
  c.text(x1 - textWidth(String(last)), y1 + 5, String(last), INK);

  const px = (year) => Math.round(x0 + (x1 - x0 - 1) * (year - first) / Math.max(last - first, 1));
  const py = (v) => (hi === lo ? Math.round((y0 + y1) / 2) : Math.round(y1 - 1 - (y1 - y0 - 2) * (v - lo) / (hi - lo)));
  for (let i = 1; i < points.length; i++) {
    c.line(px(points[i - 1].year), py(points[i - 1].value), px(points[i].year), py(points[i].value), LINE);
  }
  // Each point a 3 x 3 mark, so the years with a figure stand out from the straight runs between.
  for (const p of points) {
    const x = px(p.year);
    const y = py(p.value);
    for (let dy = -1; dy <= 1; dy++) for (let dx = -1; dx <= 1; dx++) c.set(x + dx, y + dy, LINE);
  }
  const texts = [
    ['Points', points.map((p) => `${p.year} ${p.value}`).join(',')],
    ['Plot', [x0, y0 + 1, x1 - 1, y1 - 1, lo, hi].join(',')],
    ['Series', key],
  ];
  return c.png(texts);
}

module.exports = { chartPng, compactLine, formatValue, lineYears, UNITS, WIDTH, HEIGHT };
