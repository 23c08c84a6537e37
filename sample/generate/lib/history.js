// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Figures over time: seven series per country from the 36 Factbook editions of 1990 to 2025, as
// the public archive of per-edition dumps holds them (data/fields/country_fields_YYYY.sql.gz,
// with its reference tables). Each point is the figure at the year the text states for it; when
// several editions state a figure for the same year, the newest edition's is kept. A point whose
// unit or measure does not fit its series is converted when the text says how, otherwise
// dropped, and every drop is listed with its reason.

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const parse = require('./history-parse');
const { chartPng, compactLine, formatValue, WIDTH, HEIGHT } = require('./history-chart');

const KEYS = ['population', 'lifeExpectancy', 'fertility', 'infantMortality', 'medianAge', 'gdpPerCapita',
  'internetUsers'];

// The archive's canonical field names (reference_tables/field_name_mappings.csv) of each series.
const FIELDS = {
  'Population': 'population',
  'Life expectancy at birth': 'lifeExpectancy',
  'Total fertility rate': 'fertility',
  'Infant mortality rate': 'infantMortality',
  'Median age': 'medianAge',
  'Real GDP per capita': 'gdpPerCapita',
  'Internet users': 'internetUsers',
};
// The national product, whose text says how an edition before 1997 measured it.
const PRODUCT = 'Real GDP (purchasing power parity)';

// The archive's FIPS -> ISO crosswalk (lookup_tables/fips_to_iso2.csv) puts some entries on
// another entity's code; these take their own code or none.
const ISO_CORRECTIONS = {
  GK: 'GG', // Guernsey
  IM: 'IM', // Isle of Man
  JE: 'JE', // Jersey
  CC: 'CW', // Curacao (FIPS CC); the Cocos (Keeling) Islands are CK
  KV: 'XK', // Kosovo
  AT: '', CR: '', // Ashmore and Cartier, Coral Sea Islands: not Australia's figures
  BS: '', EU: '', GO: '', JU: '', // islands of the Iles Eparses: not Reunion's
  IP: '', // Clipperton Island: not French Polynesia's
  TE: '', // Tromelin Island
  JN: '', // Jan Mayen: Svalbard carries the figures of Svalbard and Jan Mayen
};

// Entries the archive files under a successor that stood for another, larger or smaller, state.
const FORMER_STATES = new Set(['Soviet Union', 'Czechoslovakia', 'German Democratic Republic',
  'Germany, Federal Republic of', 'Yugoslavia', 'Yemen Arab Republic', "Yemen, People's Democratic Republic of"]);

const FIRST_EDITION = 1990;
const LAST_EDITION = 2025;
// Internet users stated for a year before this are a misprinted date ("(1990 est.)" in 2025).
const FIRST_INTERNET_YEAR = 1995;

// ---- reading the archive ----------------------------------------------------------------------

// Minimal CSV: quoted fields with "" escapes, CR LF or LF.
function readCsv(file) {
  const text = fs.readFileSync(file, 'utf8').replace(/^\uFEFF/, '');
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; i++) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; i++; } else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; } else if (c === '\n') {
      row.push(field.replace(/\r$/, '')); rows.push(row); row = []; field = '';
    } else field += c;
  }
  if (field !== '' || row.length) { row.push(field); rows.push(row); }
  const head = rows.shift();
  return rows.filter((r) => r.length === head.length).map((r) => Object.fromEntries(head.map((h, i) => [h, r[i]])));
}

// CountryID -> {edition, iso, name}; entries without an ISO code of their own are left out.
function readEntities(dir, dropped) {
  const masters = new Map(readCsv(path.join(dir, 'reference_tables', 'master_countries.csv'))
    .map((r) => [r.MasterCountryID, r]));
  const iso = new Map(readCsv(path.join(dir, 'lookup_tables', 'fips_to_iso2.csv')).map((r) => [r.FIPS, r.ISOAlpha2]));
  for (const [fips, code] of Object.entries(ISO_CORRECTIONS)) iso.set(fips, code);
  // An ISO code that several entries still share belongs to none of them (the Gaza Strip and the
  // West Bank, the U.S. island refuges): their figures cannot be told apart or added up here.
  const owners = new Map();
  for (const m of masters.values()) {
    const code = iso.get(m.CanonicalCode);
    if (code) owners.set(code, (owners.get(code) || new Set()).add(m.CanonicalCode));
  }
  for (const [code, fips] of [...owners].sort()) {
    if (fips.size > 1) dropped.push(`${code}: shared by the entries ${[...fips].sort().join(', ')}; no series`);
  }
  const entities = new Map();
  for (const r of readCsv(path.join(dir, 'reference_tables', 'countries.csv'))) {
    const m = masters.get(r.MasterCountryID);
    const code = m && iso.get(m.CanonicalCode);
    if (!code || owners.get(code).size > 1) continue;
    if (FORMER_STATES.has(r.Name)) {
      dropped.push(`${code} ${r.Year}: the entry "${r.Name}" is another state; its figures are left out`);
      continue;
    }
    entities.set(r.CountryID, { edition: Number(r.Year), iso: code, name: r.Name });
  }
  return entities;
}

// OriginalName -> canonical name, noise left out.
function readFieldNames(dir) {
  const names = new Map();
  for (const r of readCsv(path.join(dir, 'reference_tables', 'field_name_mappings.csv'))) {
    if (r.IsNoise !== '1') names.set(r.OriginalName, r.CanonicalName);
  }
  return names;
}

const ROW = /^\s*\((\d+), (\d+), (\d+), N'((?:[^']|'')*)', N'((?:[^']|'')*)'\),?\s*$/;

// The rows of one edition's dump: [{country, field, text}].
function readEdition(dir, edition) {
  const file = path.join(dir, 'fields', `country_fields_${edition}.sql.gz`);
  const text = zlib.gunzipSync(fs.readFileSync(file)).toString('utf8');
  const rows = [];
  for (const line of text.split('\n')) {
    const m = ROW.exec(line);
    if (m) rows.push({ country: m[3], field: m[4].replace(/''/g, "'"), text: m[5].replace(/''/g, "'") });
  }
  return rows;
}

// ---- building the series ----------------------------------------------------------------------

function loadHistory(archiveDir) {
  const dir = path.join(archiveDir, 'data');
  const dropped = [];
  const converted = [];
  const entities = readEntities(dir, dropped);
  const names = readFieldNames(dir);
  // raw.get(iso)[key] = Map(year -> {value, edition, share})
  const raw = new Map();
  const take = (iso, key, point, edition) => {
    if (!raw.has(iso)) raw.set(iso, Object.fromEntries(KEYS.map((k) => [k, new Map()])));
    const byYear = raw.get(iso)[key];
    const old = byYear.get(point.year);
    // Newer editions win; within one edition a share beats a count of the same year, and the
    // first statement beats a repeat.
    if (!old || old.edition < edition || (old.edition === edition && point.share && !old.share)) {
      byYear.set(point.year, { value: point.value, edition, share: !!point.share, from: point.from });
    }
  };

  for (let edition = FIRST_EDITION; edition <= LAST_EDITION; edition++) {
    const rows = readEdition(dir, edition);
    const method = new Map();
    for (const r of rows) {
      if (names.get(r.field) === PRODUCT && !method.has(r.country)) method.set(r.country, r.text);
    }
    for (const r of rows) {
      const e = entities.get(r.country);
      const key = FIELDS[names.get(r.field)];
      if (!e || !key) continue;
      const got = key === 'gdpPerCapita'
        ? parse.gdpPerCapita(r.text, edition, edition < 1993 ? r.text : method.get(r.country))
        : parse[key](r.text, edition);
      for (const reason of got.dropped) dropped.push(`${e.iso} ${key} (${edition} edition): ${reason}`);
      for (const p of got.points) {
        if (p.year > edition + 1 || (key === 'internetUsers' && p.year < FIRST_INTERNET_YEAR)) {
          dropped.push(`${e.iso} ${key} (${edition} edition): a figure for ${p.year} cannot be`);
        } else {
          take(e.iso, key, p, edition);
        }
      }
    }
  }
  const series = new Map();
  for (const iso of [...raw.keys()].sort()) {
    const s = raw.get(iso);
    const out = {};
    for (const key of KEYS) {
      const points = [...s[key]].sort((a, b) => a[0] - b[0]).map(([year, p]) => ({ year, ...p }));
      for (const p of points) {
        if (p.from) converted.push(`${iso} ${key} ${p.year} (${p.edition} edition): "${p.from}" = ${p.value}`);
      }
      out[key] = key === 'internetUsers' ? points : dropUnitSlips(iso, key, points, dropped);
    }
    // Counts of users become shares of the population once the population's own slips are gone.
    out.internetUsers = dropUnitSlips(iso, 'internetUsers',
      toShares(iso, out.internetUsers, out.population, converted, dropped), dropped);
    for (const key of KEYS) out[key] = out[key].map((p) => ({ year: p.year, value: p.value }));
    series.set(iso, out);
  }
  return { series, dropped, converted };
}

// The population at `year`: the point of that year, or the straight line between the points
// around it; null outside the series.
function populationAt(population, year) {
  let before = null;
  for (const p of population) {
    if (p.year === year) return p.value;
    if (p.year < year) before = p;
    else if (before) return before.value + (p.value - before.value) * (year - before.year) / (p.year - before.year);
    else return null;
  }
  return null;
}

// Internet users as a percentage of the population: counts are divided by the population of
// their year, shares are kept.
function toShares(iso, points, population, converted, dropped) {
  const out = [];
  for (const p of points) {
    if (p.share) { out.push(p); continue; }
    const people = populationAt(population, p.year);
    const where = `${iso} internetUsers ${p.year} (${p.edition} edition): ${p.value} users`;
    if (!people) {
      dropped.push(`${where}, no population of that year to share them by`);
      continue;
    }
    const share = 100 * p.value / people;
    if (share > 100) {
      dropped.push(`${where} are more than the ${Math.round(people)} people`);
      continue;
    }
    converted.push(`${where} of ${Math.round(people)} people = ${share.toFixed(2)} %`);
    out.push({ ...p, value: share, share: true });
  }
  return out;
}

// Neighbouring points this many times apart are a unit slip (thousands for millions, a share
// read as a count), not a move of the figure; only an internet share under 1 % may grow faster.
const SLIP = 30;
// A lone point this many times off both its neighbours, on the same side of both and further
// from each than they are from each other, is a misprint ("3" for "13"): dropped too.
const LONE = 5;

function ratio(a, b) {
  return a > b ? a / b : b / a;
}

// Whether `earlier` -> `later` of series `key` is a jump a unit slip explains.
function isSlip(key, earlier, later) {
  if (key === 'internetUsers' && earlier < later && earlier < 1) return false;
  if (earlier === later) return false;
  return !(Math.min(earlier, later) > 0) || ratio(earlier, later) >= SLIP;
}

function dropUnitSlips(iso, key, points, dropped) {
  const drop = (p, why) => dropped.push(`${iso} ${key} ${p.year} (${p.edition} edition): ` +
    `${formatValue(key, p.value)} ${why}`);
  let list = points.filter((p) => {
    if (p.value > 0 || (key === 'internetUsers' && p.value === 0)) return true;
    drop(p, 'is not a figure of this series');
    return false;
  });
  const slip = (i, j) => isSlip(key, list[i].value, list[j].value);
  const beside = (j) => `beside ${formatValue(key, list[j].value)} in ${list[j].year}, a unit slip`;
  // The point to drop next and why: a point between two that agree before an end point, so a
  // slip in the middle is never blamed on the end beside it.
  const next = () => {
    for (let i = 1; i + 1 < list.length; i++) {
      const [a, p, b] = [list[i - 1].value, list[i].value, list[i + 1].value];
      if (slip(i - 1, i) && slip(i, i + 1) && !slip(i - 1, i + 1)) return [i, beside(i - 1)];
      const off = Math.min(ratio(p, a), ratio(p, b));
      if (p > 0 && a > 0 && b > 0 && (p > a) === (p > b) && off >= Math.max(LONE, ratio(a, b))) {
        return [i, `(${Math.round(off)} times off both neighbours, a misprint)`];
      }
    }
    const n = list.length;
    if (n >= 2 && slip(0, 1) && (n < 3 || !slip(1, 2))) return [0, beside(1)];
    if (n >= 2 && slip(n - 2, n - 1) && (n < 3 || !slip(n - 3, n - 2))) return [n - 1, beside(n - 2)];
    return null;
  };
  for (let found = next(); found; found = next()) {
    drop(list[found[0]], found[1]);
    list = list.filter((_, i) => i !== found[0]);
  }
  // A slip that lasts over several points (one edition's unit for a run of years): the shorter
  // side of the break goes.
  for (let i = 1; i < list.length; i++) {
    if (!slip(i - 1, i)) continue;
    const gone = i <= list.length - i ? list.slice(0, i) : list.slice(i);
    const why = `is on the short side of a unit break between ${list[i - 1].year} and ${list[i].year}`;
    for (const p of gone) drop(p, why);
    list = list.filter((p) => !gone.includes(p));
    i = 0;
  }
  return list;
}

// ---- the block under a figure -----------------------------------------------------------------

// The HTML under the current figure of `key` for country `iso` (`history` is what loadHistory
// gives): the chart as a data: PNG, then the compact line of values. Null when the series has
// fewer than 3 points.
function seriesBlock(history, iso, key) {
  const s = history.series.get(iso);
  const points = s && s[key];
  if (!points || points.length < 3) return null;
  const png = chartPng(points, { key });
  return `<br><img src="data:image/png;base64,${png.toString('base64')}" width="${WIDTH}" height="${HEIGHT}">` +
    `<br>${compactLine(points, key)}`;
}

module.exports = { KEYS, loadHistory, seriesBlock, chartPng, compactLine, isSlip, populationAt, dropUnitSlips };
