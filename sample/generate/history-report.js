// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Prints what the figures over time hold: per series the countries with a chart (3 points or
// more) and the points, the drops counted by reason, then every dropped point and, with
// --converted, every converted one.
//
// Usage: node history-report.js ARCHIVE_DIR [--converted]

const { KEYS, loadHistory } = require('./lib/history');

function main(argv) {
  const dir = argv.find((a) => !a.startsWith('--'));
  if (!dir) {
    console.error('usage: node history-report.js ARCHIVE_DIR [--converted]');
    return 2;
  }
  const { series, dropped, converted } = loadHistory(dir);
  console.log(`countries with any series: ${series.size}`);
  for (const key of KEYS) {
    let charted = 0;
    let points = 0;
    let first = Infinity;
    let last = -Infinity;
    for (const s of series.values()) {
      points += s[key].length;
      if (s[key].length >= 3) charted++;
      for (const p of s[key]) { first = Math.min(first, p.year); last = Math.max(last, p.year); }
    }
    console.log(`${key}: ${charted} countries charted, ${points} points, ${first} to ${last}`);
  }
  // Reasons without their figures: "GB population (2019 edition): population 65,105,246 states
  // no year" counts as "population states no year".
  const reasons = new Map();
  for (const d of dropped) {
    const reason = d.replace(/^[A-Z]{2}( [A-Za-z]+)?( \d{4})? (\(\d{4} edition\))?:? ?/, '$1 ')
      .replace(/"[^"]*"/g, '"..."').replace(/\$?\d[\d,.]*( ?(million|billion|%|k|M|B))?/g, 'N').trim();
    reasons.set(reason, (reasons.get(reason) || 0) + 1);
  }
  console.log(`\ndropped: ${dropped.length}`);
  for (const [reason, n] of [...reasons].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))) {
    console.log(`${String(n).padStart(6)}  ${reason}`);
  }
  console.log(`converted: ${converted.length} (scale words read, user counts turned into shares)`);
  console.log('\nevery dropped point:');
  for (const d of dropped) console.log(d);
  if (argv.includes('--converted')) {
    console.log('\nevery converted point:');
    for (const c of converted) console.log(c);
  }
  return 0;
}

process.exitCode = main(process.argv.slice(2));
