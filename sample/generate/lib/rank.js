// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// World ranks: for each ranked figure, every country of the list that has it, highest value
// first ("21st of 238"). Equal values share a rank (1, 2, 2, 4). Each country's newest figure
// is ranked, whatever its year. A figure in another unit than most countries' (a GDP written as
// a percentage, say) is not ranked, and the generator lists it.

function ordinal(n) {
  const tens = n % 100;
  const suffix = tens >= 11 && tens <= 13 ? 'th' : { 1: 'st', 2: 'nd', 3: 'rd' }[n % 10] || 'th';
  return `${n}${suffix}`;
}

// values: [{ key, code, value, unit }]. Returns Map key -> Map code -> "21st of 238", and the
// values left out.
function rankAll(values) {
  const byKey = new Map();
  for (const v of values) {
    if (!byKey.has(v.key)) byKey.set(v.key, []);
    byKey.get(v.key).push(v);
  }
  const ranks = new Map();
  const leftOut = [];
  for (const [key, list] of byKey) {
    const units = new Map();
    for (const v of list) units.set(v.unit, (units.get(v.unit) || 0) + 1);
    const unit = [...units.entries()].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))[0][0];
    const kept = list.filter((v) => {
      if (v.unit === unit) return true;
      leftOut.push(`${v.code} ${key}: "${v.unit}" where the others give "${unit}"`);
      return false;
    }).sort((a, b) => b.value - a.value || (a.code < b.code ? -1 : 1));
    const out = new Map();
    kept.forEach((v, i) => {
      const first = i > 0 && kept[i - 1].value === v.value ? out.get(kept[i - 1].code).rank : i + 1;
      out.set(v.code, { rank: first, text: `${ordinal(first)} of ${kept.length}` });
    });
    ranks.set(key, out);
  }
  return { ranks, leftOut };
}

module.exports = { rankAll, ordinal };
