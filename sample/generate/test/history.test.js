// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// The readers of the Factbook's field texts in the forms of its editions from 1990 to 2025, and
// the rules that drop unit slips and misprints. Run: node --test sample/generate/test/

const test = require('node:test');
const assert = require('node:assert');
const parse = require('../lib/history-parse');
const { dropUnitSlips, populationAt } = require('../lib/history');
const { compactLine } = require('../lib/history-chart');

const pts = (got) => got.points.map((p) => [p.year, p.value, ...(p.share ? ['%'] : [])]);

test('each figure takes the year its text states', () => {
  const cases = [
    ['population', '57,365,665 (July 1990), growth rate 0.3% (1990)', 1990, [[1990, 57365665]]],
    ['population', '67.081 million United Kingdom (June 2020 est.) constituent countries by percentage',
      2021, [[2020, 67081000]]],
    ['population', '104,589 country comparison to the world: 192 note: estimate based on a revision ' +
      'consistent with the 2000 census (July 2010 est.)', 2010, [[2010, 104589]]],
    ['population', 'total: 68,751,311 (2025 est.) male: 34,145,455 female: 34,605,856', 2025, [[2025, 68751311]]],
    ['lifeExpectancy', 'total population: 77.99 years female: 80.84 years (2002 est.) male: 75.29 years',
      2002, [[2002, 77.99]]],
    ['lifeExpectancy', 'total population: 82.2 years (2024 est.) male: 80.1 years female: 84.4 years',
      2025, [[2024, 82.2]]],
    ['infantMortality', '154 deaths/1,000 live births (1990)', 1990, [[1990, 154]]],
    ['infantMortality', 'total: 3.8 deaths/1,000 live births (2024 est.) male: 4.2 deaths/1,000 live births',
      2024, [[2024, 3.8]]],
    ['fertility', '1.88 children born/woman (July 2016 est.) | country comparison to the world: 137', 2017,
      [[2016, 1.88]]],
    ['medianAge', 'total: 38.4 years male: 37.3 years female: 39.5 years (2002)', 2003, [[2002, 38.4]]],
    ['internetUsers', '148 million (2000)', 2001, [[2000, 148000000]]],
    ['internetUsers', 'total: 276.6 million | percent of population: 86.8% (2014 est.) | country comparison',
      2015, [[2014, 86.8, '%'], [2014, 276600000]]],
    ['internetUsers', 'total: 298.8 million (2021 est.) percent of population: 87.27% (2019 est.)', 2021,
      [[2019, 87.27, '%'], [2021, 298800000]]],
  ];
  for (const [key, text, edition, want] of cases) {
    assert.deepStrictEqual(pts(parse[key](text, edition)), want, `${key}: ${text}`);
  }
});

test('GDP per capita: purchasing power parity only, one year per edition until 2008, three after', () => {
  const cases = [
    ['purchasing power equivalent - $5,673 billion, per capita $22,470; real growth rate -0.7% (1991)', 1992,
      null, [[1991, 22470]]],
    ['$130 (FY92 est.)', 1993, 'GDP - purchasing power equivalent - $2.2 billion (FY92 est.)', [[1992, 130]]],
    ['$530 (1992 est.)', 1993, 'GDP - exchange rate conversion - $35 billion (1992 est.)', []],
    ['Greek Cypriot area: purchasing power parity - $16,000 (2000 est.); Turkish Cypriot area: ' +
      'purchasing power parity - $5,300 (1999 est.)', 2001, null, [[2000, 16000]]],
    ['$47,500 (2008 est.) country comparison to the world: 10 $47,700 (2007 est.) $47,200 (2006 est.) ' +
      'note: data are in 2008 US dollars', 2009, null, [[2008, 47500], [2007, 47700], [2006, 47200]]],
    ['$60,200 note: data are in 2017 dollars (2020 est.) $62,600 note: data are in 2017 dollars (2019 est.)',
      2021, null, [[2020, 60200], [2019, 62600]]],
  ];
  for (const [text, edition, method, want] of cases) {
    const got = parse.gdpPerCapita(text, edition, method || text);
    assert.deepStrictEqual(pts(got), want, text);
    if (!want.length) assert.match(got.dropped.join(), /exchange rates/);
  }
});

test('a value without a year, or for men and women apart, is dropped with its reason', () => {
  const cases = [
    ['population', '65,105,246 United Kingdom | constituent countries by percentage | 22', /states no year/],
    ['gdpPerCapita', '$59,800 | $58,900 | $58,400 | note:data are in 2017 dollars | 19', /states no year/],
    ['lifeExpectancy', '73 years male, 79 years female (1990)', /men and women apart/],
  ];
  for (const [key, text, reason] of cases) {
    const got = parse[key](text, 2019);
    assert.deepStrictEqual(got.points, [], text);
    assert.match(got.dropped.join(), reason, text);
  }
  assert.deepStrictEqual(parse.lifeExpectancy('total population: NA years male: NA years female: NA years'),
    { points: [], dropped: [] });
});

test('unit slips and lone misprints are dropped, real moves kept', () => {
  const series = (values, from = 2000) => values.map((value, i) => ({ year: from + i, value, edition: 2025 }));
  const cases = [
    ['population', [61e6, 61.5e6, 62.1e3, 62.5e6, 63e6], [2002]],        // thousands for millions
    ['population', [61e6, 61.5e6, 62e6, 62.5e6, 63.1e3], [2004]],        // at the end
    ['infantMortality', [21.3, 3, 19.2, 18.5], [2001]],                   // a lost digit
    ['population', [2.3e6, 2.33e6, 682320, 690000, 699847], []],          // a revision, kept
    ['internetUsers', [0.01, 0.05, 1.9, 29, 80], []],                     // growth from nothing
    ['internetUsers', [1.6, 2.0, 75.2, 10.3, 11.1], [2002]],             // another country's share
    ['internetUsers', [80, 0.08, 85], [2001]],
  ];
  for (const [key, values, gone] of cases) {
    const dropped = [];
    const kept = dropUnitSlips('XX', key, series(values), dropped);
    const lost = series(values).filter((p) => !kept.some((k) => k.year === p.year)).map((p) => p.year);
    assert.deepStrictEqual(lost, gone, `${key} ${values}`);
    assert.strictEqual(dropped.length, gone.length);
  }
});

test('population between its points, and the compact line', () => {
  const people = [{ year: 2000, value: 100 }, { year: 2010, value: 200 }];
  assert.strictEqual(populationAt(people, 2005), 150);
  assert.strictEqual(populationAt(people, 2010), 200);
  assert.strictEqual(populationAt(people, 2011), null);
  const points = [[1990, 57365665], [1995, 58295119], [2000, 59511464], [2011, 62698362], [2021, 67081000],
    [2025, 68751311]].map(([year, value]) => ({ year, value }));
  assert.strictEqual(compactLine(points, 'population').replace(/\u00a0/g, ' '),
    '1990 57.4 M \u00b7 2000 59.5 M \u00b7 2011 62.7 M \u00b7 2021 67.1 M \u00b7 2025 68.8 M');
  assert.strictEqual(compactLine([{ year: 2001, value: 0.05 }, { year: 2009, value: 7.5 }, { year: 2023, value: 93 }],
    'internetUsers').replace(/\u00a0/g, ' '), '2001 0.05 % \u00b7 2009 7.5 % \u00b7 2023 93 %');
});
