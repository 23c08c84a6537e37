// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Writes an uncompressed 8-bit Windows bitmap: 14-byte file header, 40-byte information
// header, a 256-entry colour table (B, G, R, 0) and bottom-up rows padded to 4 bytes.
// `indices` holds width*height palette indices, top row first; `palette` up to 256 [r, g, b].
function encodeBmp8(width, height, indices, palette) {
  if (palette.length > 256) throw new Error('palette has more than 256 colours');
  const stride = (width + 3) & ~3;
  const headerSize = 14 + 40 + 256 * 4;
  const size = headerSize + stride * height;
  const b = Buffer.alloc(size);
  b.write('BM', 0, 'latin1');
  b.writeUInt32LE(size, 2);
  b.writeUInt32LE(headerSize, 10);
  b.writeUInt32LE(40, 14);
  b.writeInt32LE(width, 18);
  b.writeInt32LE(height, 22);
  b.writeUInt16LE(1, 26); // planes
  b.writeUInt16LE(8, 28); // bits per pixel
  b.writeUInt32LE(0, 30); // BI_RGB
  b.writeUInt32LE(stride * height, 34);
  b.writeInt32LE(2835, 38); // 72 dpi
  b.writeInt32LE(2835, 42);
  b.writeUInt32LE(256, 46); // colours in the table
  b.writeUInt32LE(0, 50);
  for (let i = 0; i < palette.length; i++) {
    const [r, g, bl] = palette[i];
    b[54 + 4 * i] = bl;
    b[55 + 4 * i] = g;
    b[56 + 4 * i] = r;
  }
  for (let y = 0; y < height; y++) {
    const row = headerSize + (height - 1 - y) * stride;
    for (let x = 0; x < width; x++) b[row + x] = indices[y * width + x];
  }
  return b;
}

// Reduces RGBA pixels (alpha composited on white) to at most 256 colours. Images with at
// most 256 distinct colours keep them exactly; others go through median cut.
function quantise(rgba, width, height) {
  const n = width * height;
  const rgb = new Uint8Array(n * 3);
  for (let i = 0; i < n; i++) {
    const a = rgba[4 * i + 3] / 255;
    for (let c = 0; c < 3; c++) rgb[3 * i + c] = Math.round(rgba[4 * i + c] * a + 255 * (1 - a));
  }
  const key = (i) => (rgb[3 * i] << 16) | (rgb[3 * i + 1] << 8) | rgb[3 * i + 2];
  const distinct = new Map();
  for (let i = 0; i < n; i++) {
    const k = key(i);
    distinct.set(k, (distinct.get(k) || 0) + 1);
  }
  const indices = new Uint8Array(n);
  if (distinct.size <= 256) {
    const keys = [...distinct.keys()].sort((a, b) => a - b);
    const index = new Map(keys.map((k, i) => [k, i]));
    for (let i = 0; i < n; i++) indices[i] = index.get(key(i));
    return { indices, palette: keys.map((k) => [k >> 16, (k >> 8) & 255, k & 255]) };
  }
  // Median cut over the distinct colours, weighted by pixel count.
  let boxes = [[...distinct.entries()].map(([k, w]) => [k >> 16, (k >> 8) & 255, k & 255, w])];
  while (boxes.length < 256) {
    let best = -1;
    let bestRange = 0;
    let bestAxis = 0;
    boxes.forEach((box, bi) => {
      if (box.length < 2) return;
      for (let axis = 0; axis < 3; axis++) {
        let lo = 255;
        let hi = 0;
        for (const c of box) { lo = Math.min(lo, c[axis]); hi = Math.max(hi, c[axis]); }
        if (hi - lo > bestRange) { bestRange = hi - lo; best = bi; bestAxis = axis; }
      }
    });
    if (best < 0) break;
    const box = boxes[best].sort((a, b) => a[bestAxis] - b[bestAxis]);
    const total = box.reduce((s, c) => s + c[3], 0);
    let acc = 0;
    let cut = 1;
    for (; cut < box.length - 1; cut++) {
      acc += box[cut - 1][3];
      if (acc >= total / 2) break;
    }
    boxes.splice(best, 1, box.slice(0, cut), box.slice(cut));
  }
  const palette = boxes.map((box) => {
    const w = box.reduce((s, c) => s + c[3], 0);
    return [0, 1, 2].map((axis) => Math.round(box.reduce((s, c) => s + c[axis] * c[3], 0) / w));
  });
  const cache = new Map();
  for (let i = 0; i < n; i++) {
    const k = key(i);
    let best = cache.get(k);
    if (best === undefined) {
      let bestD = Infinity;
      const r = k >> 16;
      const g = (k >> 8) & 255;
      const bl = k & 255;
      palette.forEach((p, pi) => {
        const d = (p[0] - r) ** 2 + (p[1] - g) ** 2 + (p[2] - bl) ** 2;
        if (d < bestD) { bestD = d; best = pi; }
      });
      cache.set(k, best);
    }
    indices[i] = best;
  }
  return { indices, palette };
}

module.exports = { encodeBmp8, quantise };
