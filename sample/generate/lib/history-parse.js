// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Reads the figures of one Factbook field text of any edition from 1990 to 2025 (the text as the
// archive's per-edition dumps hold it). Each reader gives the points the text states, each with
// the year the text gives for it, and the reasons for the values it could not take:
//   { points: [{year, value}], dropped: [reason] }
// A value without a year of its own is dropped: the editions of 2018 to 2020 lost their dates
// in the archive, and their figures often repeat an older year's.

const MONTH = '(?:January|February|March|April|May|June|July|August|September|October|November|' +
  'December|Jan\\.?|Feb\\.?|Mar\\.?|Apr\\.?|Jun\\.?|Jul\\.?|Aug\\.?|Sept?\\.?|Oct\\.?|Nov\\.?|Dec\\.?|' +
  'mid-?|end|early|late)';
// A stated date: "(1990)", "(July 2010 est.)", "(2010-11 est.)", "(FY92 est.)", "(FY2010/11)".
// Census counts, "(2011 census)", are dated too; other words in the parentheses are not a date.
const DATE = new RegExp('\\((?:' + MONTH + ' ?)?(?:(?:19|20)(\\d\\d)|FY ?(?:(?:19|20)?(\\d\\d)))' +
  '(?:[-/](?:19|20)?\\d\\d)?(?: (?:est|census|estimate)\\.?)?\\)', 'g');

// The dates of a text: [{at, end, year}] in text order.
function dates(text) {
  const out = [];
  DATE.lastIndex = 0;
  let m;
  while ((m = DATE.exec(text)) !== null) {
    const yy = Number(m[1] !== undefined ? m[1] : m[2]);
    const full = m[1] !== undefined ? Number(m[0].match(/(?:19|20)\d\d/)[0]) : (yy > 50 ? 1900 + yy : 2000 + yy);
    out.push({ at: m.index, end: m.index + m[0].length, year: full });
  }
  return out;
}

// The year of the first date at or after position `at`, or null.
function yearAfter(list, at) {
  for (const d of list) {
    if (d.at >= at) return d.year;
  }
  return null;
}

const SCALE = { thousand: 3, million: 6, billion: 9, trillion: 12 }; // powers of ten
const NUM = '(\\d{1,3}(?:,\\d{3})+(?:\\.\\d+)?|\\d+(?:\\.\\d+)?)';
const SCALED = NUM + '(?:\\s*(thousand|million|billion|trillion)\\b)?';

function toNumber(digits, scale) {
  // "4.1e6", not 4.1 * 1e6, which is 4099999.9999999995.
  const v = Number(digits.replace(/,/g, '') + (scale ? 'e' + SCALE[scale] : ''));
  return Number.isFinite(v) ? v : null;
}

// Every match of `re` (with the number in group 1, an optional scale word in group 2) paired
// with the year of the first date after it.
function valuesWithYears(text, re, list, what) {
  const points = [];
  const dropped = [];
  re.lastIndex = 0;
  let m;
  while ((m = re.exec(text)) !== null) {
    const value = toNumber(m[1], m[2]);
    if (value === null) continue;
    const year = yearAfter(list, m.index + m[0].length);
    if (year === null) dropped.push(`${what} ${m[0].trim()} states no year`);
    else points.push(scaled({ year, value }, m));
  }
  return { points, dropped };
}

// A point read with a scale word ("67.081 million") keeps the words it was read from.
function scaled(point, m) {
  if (m[2]) point.from = m[0].trim();
  return point;
}

// The archive joins the lines of a field with " | " (2015 to 2020) or runs them together.
function flat(text) {
  return text.replace(/\s*\|\s*/g, ' ').replace(/\s+/g, ' ').trim();
}

function single(text, re, what, dropIf) {
  const t = flat(text);
  const list = dates(t);
  const m = re.exec(t);
  if (!m) {
    const reason = dropIf ? dropIf(t) : null;
    return { points: [], dropped: reason ? [reason] : [] };
  }
  const value = toNumber(m[1], m[2]);
  const year = yearAfter(list, m.index + m[0].length);
  if (value === null) return { points: [], dropped: [] };
  if (year === null) return { points: [], dropped: [`${what} ${m[0].trim()} states no year`] };
  return { points: [scaled({ year, value }, m)], dropped: [] };
}

// People: "57,365,665 (July 1990)", "total: 68,751,311 (2025 est.)", "67.081 million (June 2020 est.)".
function population(text) {
  return single(text, new RegExp('^(?:total(?: population)?: ?)?' + SCALED), 'population');
}

// Years: only the figure for the whole population; 1990 to 1992 give men and women apart.
function lifeExpectancy(text) {
  const apart = (t) => /\d years male.*\d years female|male: ?\d.*female: ?\d/.test(t) &&
    !/total population: ?\d/.test(t);
  return single(text, new RegExp('total population: ?' + NUM + ' ?years'), 'life expectancy',
    (t) => (apart(t) ? 'life expectancy for men and women apart, no total' : null));
}

// Children born per woman.
function fertility(text) {
  return single(text, new RegExp('^' + NUM + ' ?children born/woman'), 'fertility');
}

// Deaths per 1,000 live births; "total: " from 2003.
function infantMortality(text) {
  return single(text, new RegExp('^(?:total: ?)?' + NUM + ' ?deaths/1,000 live births'), 'infant mortality');
}

// Years; "total: " since the field's first edition (2003).
function medianAge(text) {
  return single(text, new RegExp('^total: ?' + NUM + ' ?years'), 'median age');
}

// US dollars at purchasing power parity per person. `method` is the text that says how the
// edition's national product was measured (needed before 1997, when the per capita field
// does not say it); a figure at exchange rates or of the GNP is not this series.
function gdpPerCapita(text, edition, method) {
  const t = flat(text);
  const how = edition < 1997 ? (method || '') : t;
  if (/exchange rate|GNP|official/i.test(how) && !/purchasing power/i.test(how)) {
    return { points: [], dropped: [`GDP per capita measured at exchange rates or as GNP ("${how.slice(0, 60)}")`] };
  }
  if (edition < 1997 && !/purchasing power/i.test(how)) {
    return { points: [], dropped: [`GDP per capita without a purchasing-power measure ("${how.slice(0, 60)}")`] };
  }
  const list = dates(t);
  // 1990 to 1992 hold it inside the national product: "..., per capita $22,470; ...". Until
  // 2008 an edition states one year; a second figure is a part of the country ("Turkish Cypriot
  // area: ... $5,300"). From 2009 it states three years, each with its date.
  const re = edition < 1993 ? new RegExp('per capita \\$' + SCALED, 'g') : new RegExp('\\$ ?' + SCALED, 'g');
  const found = valuesWithYears(t, re, list, 'GDP per capita');
  if (edition < 2009) {
    found.points = found.points.slice(0, 1);
    found.dropped = found.points.length ? [] : found.dropped.slice(0, 1);
  }
  return found;
}

// Internet users: a count ("148 million (2000)", "total: 246,809,221") and, from 2015, the share
// of the population ("percent of population: 76.2% (July 2016 est.)"). Points come back as
// {year, value, share: true} for a share and {year, value} for a count.
function internetUsers(text) {
  const t = flat(text);
  const list = dates(t);
  const points = [];
  const dropped = [];
  const share = /percent of population: ?(\d+(?:\.\d+)?) ?%/g;
  let m;
  while ((m = share.exec(t)) !== null) {
    const year = yearAfter(list, m.index + m[0].length);
    if (year === null) dropped.push(`internet users ${m[1]}% states no year`);
    else points.push({ year, value: Number(m[1]), share: true });
  }
  const count = new RegExp('^(?:total: ?)?' + SCALED).exec(t);
  if (count) {
    const value = toNumber(count[1], count[2]);
    const year = yearAfter(list, count.index + count[0].length);
    if (year === null) dropped.push(`internet users ${count[0].trim()} states no year`);
    else if (value !== null) points.push(scaled({ year, value }, count));
  }
  return { points, dropped };
}

module.exports = {
  dates, population, lifeExpectancy, fertility, infantMortality, medianAge, gdpPerCapita, internetUsers,
};
