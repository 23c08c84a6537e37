// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Every text of the database must be representable in Windows-1252. Text from the sources is
// folded by one rule, applied everywhere:
//   1. characters that Windows-1252 holds are kept as they are (é, ß, Š, ’ ...);
//   2. modifier letters used as apostrophes (ʻ ʼ ʹ ′) become "'";
//   3. any other Latin letter with a diacritic loses the diacritic (č -> c, ș -> s, ā -> a);
//      a few letters without a decomposition are spelled out (ł -> l, đ -> d, ı -> i, ŋ -> ng);
//   4. a text that still holds characters outside the code page (another script) is dropped
//      as a whole: toCp1252Text() gives null, and the caller leaves that fact out.

// The 0x80-0x9F row of Windows-1252; all of 0x20-0x7E and 0xA0-0xFF map to the same code points.
const CP1252_HIGH = '€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ';
const HIGH_SET = new Set([...CP1252_HIGH].map((c) => c.codePointAt(0)));

const APOSTROPHES = new Set(['ʻ', 'ʼ', 'ʹ', '′', 'ʽ']);
const SPELLED = {
  'ł': 'l', 'Ł': 'L', 'đ': 'd', 'Đ': 'D', 'ı': 'i', 'ħ': 'h', 'Ħ': 'H', 'ŋ': 'ng', 'Ŋ': 'Ng',
  'ŧ': 't', 'Ŧ': 'T', 'ĸ': 'k', 'ŀ': 'l', 'Ŀ': 'L', 'ǀ': '|',
};

function isCp1252(cp) {
  return (cp >= 0x20 && cp <= 0x7e) || (cp >= 0xa0 && cp <= 0xff) || HIGH_SET.has(cp) ||
    cp === 0x09 || cp === 0x0a;
}

// Folds one text by the rule above; null when a character of another script remains.
function toCp1252Text(text) {
  if (text === null || text === undefined) return null;
  let out = '';
  for (const ch of String(text).normalize('NFC')) {
    const cp = ch.codePointAt(0);
    if (isCp1252(cp)) { out += ch; continue; }
    if (APOSTROPHES.has(ch)) { out += "'"; continue; }
    if (SPELLED[ch] !== undefined) { out += SPELLED[ch]; continue; }
    const base = ch.normalize('NFD').replace(/[\u0300-\u036f]/g, '');
    if (base.length > 0 && [...base].every((c) => isCp1252(c.codePointAt(0)))) {
      out += base;
      continue;
    }
    return null;
  }
  return out;
}

// Byte length of a folded text once encoded as Windows-1252 (one byte per character).
function cp1252Length(text) {
  return [...text].length;
}

function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

module.exports = { toCp1252Text, cp1252Length, escapeHtml, isCp1252 };
