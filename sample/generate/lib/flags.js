// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Flags and territory extremes from country-json, flags drawn at flag size: the SVG from
// country-json when it has one (it keeps the flag's own proportions), otherwise flag-icons'
// 4:3 version.

const fs = require('fs');
const path = require('path');
const { createCanvas, Image } = require('@napi-rs/canvas');
const { encodeBmp8, quantise } = require('./bmp');

const MODULES = path.join(__dirname, '..', 'node_modules');
const FLAG_HEIGHT = 23;
const FLAG_MIN_WIDTH = 17;
const FLAG_MAX_WIDTH = 42;

function cj(name) {
  return require(path.join(MODULES, 'country-json', 'src', `country-by-${name}.json`));
}

// country-json is used for two things only: flag SVGs and the geographic extremes that place
// territories the atlas draws as part of another country. Its names are matched through its own
// abbreviation list, then through these spellings; a code may be matched once only.
const CJ_ALIASES = {
  'Belgiu': 'BE', 'Vietna': 'VN', 'Gua': 'GU', 'Macau': 'MO', 'Pitcairn Islands': 'PN',
  'Vetican City': 'VA', 'Vatican': 'VA', 'Taiwan': 'TW', 'Kosovo': 'XK', 'Macedonia': 'MK',
  'Congo, The Democratic Republic of the': 'CD', 'The Democratic Republic of the Congo': 'CD',
  'Cabo Verde': 'CV', "Cote d'Ivoire": 'CI', 'Curacao': 'CW', 'Sint Maarten (Dutch part)': 'SX',
  'Caribbean Netherlands': 'BQ', 'Faeroe Islands': 'FO', 'Micronesia (country)': 'FM',
  'Federated States of Micronesia': 'FM', 'Timor': 'TL', 'United States Virgin Islands': 'VI',
  'U.S. Virgin Islands': 'VI', 'British Virgin Islands': 'VG', 'Hashemite Kingdom of Jordan': 'JO',
  'Myanmar [Burma]': 'MM', 'Republic of Korea': 'KR', 'Republic of Lithuania': 'LT',
  'Republic of Moldova': 'MD',
};
const CJ_CODE_FIX = { UK: 'GB', TP: 'TL' };
const cjCode = new Map();
for (const e of cj('abbreviation')) {
  if (e.abbreviation) cjCode.set(e.country, CJ_CODE_FIX[e.abbreviation] || e.abbreviation);
}

// One country-json file as code -> entry. An entry under the list's own name wins over an
// alias entry for the same code (an alias such as "United Kingdo" never overwrites the row of
// another country: two direct entries for one code stop the generator).
function cjByCode(file, accept) {
  const out = new Map();
  const direct = new Set();
  for (const e of cj(file)) {
    if (!accept(e)) continue;
    const own = cjCode.get(e.country);
    const code = own || CJ_ALIASES[e.country];
    if (!code) continue;
    if (own) {
      if (direct.has(code)) throw new Error(`country-json ${file}: two entries for ${code}`);
      direct.add(code);
      out.set(code, e);
    } else if (!out.has(code)) {
      out.set(code, e);
    }
  }
  return out;
}

const flagSvgs = cjByCode('flag', (e) => typeof e.flag_base64 === 'string' && e.flag_base64 !== '');
const bounds = new Map([...cjByCode('geo-coordinates',
  (e) => [e.north, e.south, e.west, e.east].every((v) => typeof v === 'number'))]
  .map(([code, e]) => [code, { north: e.north, south: e.south, west: e.west, east: e.east }]));

const FLAG_ICON_NAMES = { AC: 'sh-ac', TA: 'sh-ta' };
// Flags whose design in country-json was replaced since (Myanmar 2010, Mauritania 2017, Syria
// 2025); flag-icons has the current one.
const FLAG_ICONS_FIRST = new Set(['MM', 'MR', 'SY']);

function flagSvg(code) {
  const e = flagSvgs.get(code);
  const data = e && e.flag_base64;
  if (data && data.startsWith('data:image/svg+xml;base64,') && !FLAG_ICONS_FIRST.has(code)) {
    return { svg: Buffer.from(data.slice(26), 'base64').toString('utf8'), source: 'country-json' };
  }
  const file = path.join(MODULES, 'flag-icons', 'flags', '4x3', `${FLAG_ICON_NAMES[code] || code.toLowerCase()}.svg`);
  if (fs.existsSync(file)) return { svg: fs.readFileSync(file, 'utf8'), source: 'flag-icons' };
  return null;
}

function svgAspect(svg) {
  const root = svg.match(/<svg\b[^>]*>/);
  if (!root) return null;
  const attr = (n) => {
    const m = root[0].match(new RegExp(`\\s${n}\\s*=\\s*["']([^"']+)["']`));
    return m ? m[1] : null;
  };
  const vb = attr('viewBox');
  if (vb) {
    const v = vb.trim().split(/[\s,]+/).map(Number);
    if (v.length === 4 && v[2] > 0 && v[3] > 0) return v[2] / v[3];
  }
  const w = parseFloat(attr('width') || ''), h = parseFloat(attr('height') || '');
  return w > 0 && h > 0 ? w / h : null;
}

function renderFlag(svg) {
  const aspect = svgAspect(svg);
  if (!aspect) return null;
  const width = Math.max(FLAG_MIN_WIDTH, Math.min(FLAG_MAX_WIDTH, Math.round(FLAG_HEIGHT * aspect)));
  // Give the root element the target size; the viewBox maps the drawing onto it.
  const sized = svg.replace(/<svg\b([^>]*)>/, (m, attrs) => {
    const rest = attrs.replace(/\s(width|height|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*')/g, '');
    const hasViewBox = /\sviewBox\s*=/.test(rest);
    const vb = hasViewBox ? '' : (() => {
      const w = parseFloat((attrs.match(/\swidth\s*=\s*["']([^"']+)/) || [])[1]);
      const h = parseFloat((attrs.match(/\sheight\s*=\s*["']([^"']+)/) || [])[1]);
      return ` viewBox="0 0 ${w} ${h}"`;
    })();
    return `<svg${rest}${vb} width="${width}" height="${FLAG_HEIGHT}" preserveAspectRatio="none">`;
  });
  const img = new Image();
  img.src = Buffer.from(sized, 'utf8');
  if (!img.complete || !img.width) return null;
  const canvas = createCanvas(width, FLAG_HEIGHT);
  const g = canvas.getContext('2d');
  g.fillStyle = '#ffffff';
  g.fillRect(0, 0, width, FLAG_HEIGHT);
  g.drawImage(img, 0, 0, width, FLAG_HEIGHT);
  const { data } = g.getImageData(0, 0, width, FLAG_HEIGHT);
  const q = quantise(data, width, FLAG_HEIGHT);
  return { width, bmp: encodeBmp8(width, FLAG_HEIGHT, q.indices, q.palette) };
}


module.exports = { flagSvg, renderFlag, bounds };
