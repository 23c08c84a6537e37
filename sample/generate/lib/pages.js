// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Categories and subcategories, in the order a reader looks for them. Each subcategory makes the
// lines of one data screen from a country's code and its context (ctx: the Factbook profile,
// the ranked values collected so far, the list's names), or null when the sources have
// nothing. Figures that change over time come from the Factbook with the year it gives
// (`dated`); a figure without its year is left out. Long narrative passages and notes are not
// taken.

const fb = require('./factbook');
const places = require('./places');
const { fbLines, field, own, fbText, rankMark, notes } = require('./render');
const { countryName, continentsOf, codeOfName, renameInText } = require('./names');
const { countries: clCountries } = require('countries-list');

const G = 'Geography', P = 'People and Society', ENV = 'Environment', GOV = 'Government';
const E = 'Economy', EN = 'Energy', COM = 'Communications', T = 'Transportation';
const MIL = 'Military and Security';

const page = (category, name, opts = {}) => (c, ctx) => fbLines(ctx.profile, c, category, name, opts, ctx.values);
const dated = (category, name, opts = {}) => page(category, name, { dated: true, ...opts });
const ranked = (category, name, key, part = null, opts = {}) => dated(category, name, { ...opts, rank: { key, part } });

function group(n, decimals = 0) {
  const [i, f] = Number(n).toFixed(decimals).split('.');
  const s = i.replace(/\B(?=(\d{3})+(?!\d))/g, ',');
  return f ? `${s}.${f}` : s;
}

function degrees(value, pos, neg) {
  const a = Math.abs(value);
  let d = Math.floor(a);
  let m = Math.round((a - d) * 60);
  if (m === 60) { d += 1; m = 0; }
  return `${d}&deg;${String(m).padStart(2, '0')}' ${value >= 0 ? pos : neg}`;
}

function firstFigure(ctx, category, name, part) {
  const n = fb.node(ctx.profile, category, name);
  const p = fb.parts(n, name).find((x) => x.label === part);
  if (!p) return null;
  const f = fb.figure(fb.clean(p.text));
  const years = fb.yearsOf(p.text);
  return f ? { ...f, year: years.length ? Math.max(...years) : null, text: p.text } : null;
}

function populationOf(ctx) {
  const p = firstFigure(ctx, P, 'Population', 'total') || firstFigure(ctx, P, 'Population', null);
  return p && p.unit === '' && p.year ? p : null;
}

function landArea(ctx) {
  const land = firstFigure(ctx, G, 'Area', 'land');
  if (land && land.unit === 'sq km' && land.value > 0) return { ...land, which: 'land' };
  const total = firstFigure(ctx, G, 'Area', 'total');
  return total && total.unit === 'sq km' && total.value > 0 ? { ...total, which: 'total area' } : null;
}

function densityPage(c, ctx) {
  const p = populationOf(ctx);
  const land = landArea(ctx);
  if (!p || !land) return null;
  const d = p.value / land.value;
  const decimals = d >= 10 ? 1 : d >= 1 ? 2 : d >= 0.01 ? 3 : 5;
  ctx.values.push({ key: 'population density', code: c, value: Number(d.toFixed(decimals)), unit: '', year: p.year });
  return [field('total', `${group(d, decimals)} persons per sq km of ${land.which} (${p.year} est.)${rankMark('population density')}`)];
}

// "47 20 N, 13 20 E" -> "47°20' N, 13°20' E"; a position with minutes of 60 or more is no
// position, and the page is left out.
function coordinatesPage(c, ctx) {
  const lines = page(G, 'Geographic coordinates')(c, ctx);
  if (!lines) return null;
  const out = [];
  for (const l of lines.flatMap((x) => x.split('<br>'))) {
    let bad = false;
    const v = l.replace(/\b(\d{1,3}) (\d{1,2}) ([NSEW])\b/g, (m, d, min, h) => {
      if (Number(min) >= 60 || Number(d) > (h === 'N' || h === 'S' ? 90 : 180)) bad = true;
      return `${d}&deg;${min.padStart(2, '0')}' ${h}`;
    });
    if (bad) notes.push(`left out a coordinate of ${c}: "${l}" is no position`);
    else out.push(v);
  }
  return out.length ? out : null;
}

function locationPage(c, ctx) {
  const out = [];
  const loc = page(G, 'Location')(c, ctx);
  if (loc) out.push(...loc);
  const continents = continentsOf(c);
  if (continents.length) out.push(field(continents.length > 1 ? 'continents' : 'continent', continents.join(', ')));
  return out.length ? out : null;
}

// Names of a border or partner list written as the country list writes them ("USA 14%" ->
// "United States 14%"); names that are not countries of the list stay as the source has them.
function listNames(lines, ctx) {
  if (!lines) return null;
  return lines.map((l) => l.replace(/(^|; |, |<\/b> )([A-Z][^;,0-9<]*?)(?= \d)/g, (m, sep, name) => {
    const code = codeOfName(name, ctx.byName);
    return code && ctx.codes.includes(code) ? `${sep}${own(countryName(code), 'name')}` : m;
  }));
}

const withListNames = (fn) => (c, ctx) => listNames(fn(c, ctx), ctx);

// Factbook surnames are written in capitals ("Keir STARMER"); a reader's page writes names as
// names ("Keir Starmer"). Roman numerals stay.
function properNames(t) {
  const word = (w) => (/^(?:OF|THE|DE|DES|DU|LA|LE|ES|EL|AND)$/.test(w) ? w.toLowerCase() : w[0] + w.slice(1).toLowerCase());
  return renameInText(t.replace(/(?<![\p{L}])\p{Lu}[\p{Lu}'’]+(?:-\p{Lu}[\p{Lu}'’]*)*(?![\p{L}])/gu, (m) => (/^[IVXLC]+$/.test(m) || m.length < 3 ? m
    : m.split('-').map((w, i) => (i === 0 ? w[0] + w.slice(1).toLowerCase() : word(w))).join('-'))));
}

// Only on pages of names: elsewhere words in capitals are acronyms (UN, OECD, GDP).
const withProperNames = (fn) => (c, ctx) => {
  const lines = fn(c, ctx);
  return lines && lines.map(properNames);
};

function executivePage(c, ctx) {
  const lines = page(GOV, 'Executive branch', { parts: ['chief of state', 'head of government'] })(c, ctx);
  if (!lines) return null;
  return [...lines.map(properNames), '<i>as of the final edition of the Factbook (2025)</i>'];
}

// The Factbook's edition names Rangoon as Myanmar's capital, the one its government recognised;
// the country's capital is Nay Pyi Taw since 2006, as the country list has it.
const CAPITAL_NAME = { MM: 'Nay Pyi Taw' };

function capitalPage(c, ctx) {
  const n = fb.node(ctx.profile, GOV, 'Capital');
  const name = CAPITAL_NAME[c] || (n && n.name ? fb.text(n.name) : null);
  const listCapital = clCountries[c] && clCountries[c].capital;
  const out = [];
  const raw = name && !/^none\b|^no official capital/i.test(name) ? name.split(/;\s*note\b/)[0] : listCapital;
  const shown = raw ? fb.lines(raw).map((l) => l.text).join(' ') : null;
  const t = shown ? fbText(shown, `capital of ${c}`, { plain: true }) : null;
  if (!t) return null;
  out.push(field('name', t));
  // The capital's position: the marked city of the map where the page names it, else the
  // Factbook's own coordinates.
  const pos = places.capitalPosition(c);
  const compact = (x) => places.plainName(x).replace(/\s/g, '');
  const samePlace = pos && (CAPITAL_NAME[c] || (listCapital && compact(shown).includes(compact(listCapital.split(' ')[0]))));
  const fbPos = n && n['geographic coordinates'] ? places.parseDegrees(fb.text(n['geographic coordinates'])) : null;
  const where = samePlace ? pos : fbPos;
  if (where) out.push(field('geographic coordinates', `${degrees(where.lat, 'N', 'S')}, ${degrees(where.lon, 'E', 'W')}`));
  for (const part of ['time difference', 'daylight saving time']) {
    const v = n && n[part] ? fbText(fb.text(n[part]) || '', `${part} of ${c}`) : null;
    if (v) out.push(field(part, v));
  }
  return out;
}

function countryNamePage(c, ctx) {
  const out = [field('conventional short form', own(countryName(c), 'name'))];
  const n = fb.node(ctx.profile, GOV, 'Country name');
  for (const part of ['conventional long form', 'local long form', 'local short form', 'former']) {
    const raw = n && n[part] ? fb.text(n[part]) : null;
    if (!raw || /^none$/i.test(raw)) continue;
    // A local name is shown only as the source writes it: one that needed folding into
    // Windows-1252 would be a transliteration of our own making.
    const plain = fb.lines(raw).map((l) => l.text).join(' ');
    if (part.startsWith('local') && own(plain, 'name') !== plain.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')) continue;
    const v = fbText(plain, `${part} of ${c}`, { keepNames: part === 'former', plain: true });
    if (v) out.push(field(part, v));
  }
  return out;
}

function dependencyPage(c, ctx) {
  const lines = page(GOV, 'Dependency status', { upTo: /;\s*note\b/ })(c, ctx);
  if (lines) return lines;
  const parent = clCountries[c] && clCountries[c].partOf;
  return parent && clCountries[parent] ? [`part of ${own(countryName(parent), 'name')}`] : null;
}

function languagesPage(c, ctx) {
  // The edition's "major-language sample(s)" are one sentence in the country's languages.
  const lines = page(P, 'Languages', { parts: [null], keepNote: /\bofficial\b/, dated: 'shares' })(c, ctx);
  if (lines) return lines;
  const names = places.languageNames(c).map((n) => own(n, `language of ${c}`)).filter(Boolean);
  return names.length ? [names.join(', ')] : null;
}

function exchangeRatesPage(c, ctx) {
  const n = fb.node(ctx.profile, E, 'Exchange rates');
  if (!n) return null;
  const currency = n.Currency ? fb.text(n.Currency) : null;
  const lines = page(E, 'Exchange rates', { parts: [null] })(c, ctx);
  if (!lines || !currency) return null;
  const label = fbText(currency.replace(/\s*-$/, ''), `exchange rate of ${c}`);
  return label && fb.yearsOf(lines[0]).length ? [field(label, lines[0])] : null;
}

function timeZonesPage(c) {
  const zones = places.timeZones(c);
  return zones && zones.length ? [field(zones.length > 1 ? 'time zones' : 'time zone', zones.join('; '))] : null;
}

function phonePage(c) {
  const phones = places.confirmedPhones(c);
  if (!phones.length) return null;
  // North American numbering plan areas are written +1-NNN; countries-list writes a few other
  // codes with the area code that sets the territory apart.
  return [phones.map((p) => places.PHONE_FORMS[p] || (p.length === 4 && p[0] === '1' ? `+1-${p.slice(1)}` : `+${p}`)).join(', ')];
}

// Only for countries with a capital or a population: the uninhabited ones have no traffic.
function drivingSidePage(c, ctx) {
  if (!(clCountries[c] && clCountries[c].capital) && !populationOf(ctx)) return null;
  const side = places.drivingSide(c);
  return side ? [field('side of the road', side)] : null;
}

const currencyPage = (c) => {
  const names = places.currencies(c).map((k) => own(`${places.currencyName(k)} (${k})`, `currency of ${c}`)).filter(Boolean);
  return names.length ? [names.join(', ')] : null;
};
const currencyCodePage = (c) => (places.currencies(c).length ? [places.currencies(c).join(', ')] : null);

const CATEGORIES = [
  ['Geography', [
    ['Location', locationPage],
    ['Geographic coordinates', coordinatesPage],
    ['Area', ranked(G, 'Area', 'area', 'total', { parts: ['total', 'land', 'water'], dated: false })],
    ['Area - comparative', page(G, 'Area - comparative')],
    ['Land boundaries', withListNames(page(G, 'Land boundaries'))],
    ['Coastline', page(G, 'Coastline', { label: 'total' })],
    ['Maritime claims', page(G, 'Maritime claims')],
    ['Climate', page(G, 'Climate')],
    ['Terrain', page(G, 'Terrain')],
    ['Elevation', page(G, 'Elevation')],
    ['Natural resources', page(G, 'Natural resources')],
    ['Land use', dated(G, 'Land use')],
    ['Irrigated land', dated(G, 'Irrigated land')],
    ['Natural hazards', page(G, 'Natural hazards')],
    ['Time zones', timeZonesPage],
  ]],
  ['People', [
    ['Population', ranked(P, 'Population', 'population', 'total', { parts: [null, 'total', 'male', 'female'], label: 'total' })],
    ['Population density', densityPage],
    ['Age structure', dated(P, 'Age structure')],
    ['Median age', ranked(P, 'Median age', 'median age', 'total')],
    ['Population growth rate', ranked(P, 'Population growth rate', 'population growth rate')],
    ['Birth rate', ranked(P, 'Birth rate', 'birth rate')],
    ['Death rate', ranked(P, 'Death rate', 'death rate')],
    ['Net migration rate', ranked(P, 'Net migration rate', 'net migration rate')],
    ['Urbanization', dated(P, 'Urbanization')],
    ['Major urban areas - population', withProperNames(dated(P, 'Major urban areas - population'))],
    ['Sex ratio', dated(P, 'Sex ratio')],
    ["Mother's mean age at first birth", ranked(P, "Mother's mean age at first birth", "mother's mean age at first birth")],
    ['Maternal mortality ratio', ranked(P, 'Maternal mortality ratio', 'maternal mortality ratio')],
    ['Infant mortality rate', ranked(P, 'Infant mortality rate', 'infant mortality rate', 'total')],
    ['Life expectancy at birth', ranked(P, 'Life expectancy at birth', 'life expectancy', 'total population')],
    ['Total fertility rate', ranked(P, 'Total fertility rate', 'total fertility rate')],
    ['Drinking water source', dated(P, 'Drinking water source')],
    ['Sanitation facility access', dated(P, 'Sanitation facility access')],
    ['Health expenditure', dated(P, 'Health expenditure')],
    ['Physician density', ranked(P, 'Physician density', 'physician density')],
    ['Hospital bed density', ranked(P, 'Hospital bed density', 'hospital bed density')],
    ['Obesity - adult prevalence rate', ranked(P, 'Obesity - adult prevalence rate', 'obesity')],
    ['Literacy', dated(P, 'Literacy')],
    ['Education expenditure', dated(P, 'Education expenditure')],
    ['School life expectancy', dated(P, 'School life expectancy (primary to tertiary education)')],
    ['Nationality', page(P, 'Nationality')],
    ['Ethnic groups', page(P, 'Ethnic groups', { dated: 'shares' })],
    ['Religions', page(P, 'Religions', { dated: 'shares' })],
    ['Languages', languagesPage],
  ]],
  ['Environment', [
    ['Environmental issues', page(ENV, 'Environmental issues')],
    ['International environmental agreements', page(ENV, 'International environmental agreements')],
    ['Carbon dioxide emissions', ranked(ENV, 'Carbon dioxide emissions', 'carbon dioxide emissions', 'total emissions')],
    ['Waste and recycling', dated(ENV, 'Waste and recycling')],
    ['Total water withdrawal', dated(ENV, 'Total water withdrawal')],
    ['Total renewable water resources', ranked(ENV, 'Total renewable water resources', 'total renewable water resources')],
  ]],
  ['Government', [
    ['Country name', countryNamePage],
    ['Dependency status', dependencyPage],
    ['Government type', page(GOV, 'Government type')],
    ['Capital', capitalPage],
    ['Administrative divisions', page(GOV, 'Administrative divisions')],
    ['Dependent areas', page(GOV, 'Dependent areas')],
    ['Independence', page(GOV, 'Independence')],
    ['National holiday', withProperNames(page(GOV, 'National holiday'))],
    ['Legal system', page(GOV, 'Legal system')],
    ['Constitution', page(GOV, 'Constitution', { parts: ['history'] })],
    ['Citizenship', page(GOV, 'Citizenship')],
    ['Suffrage', page(GOV, 'Suffrage')],
    ['Executive branch', executivePage],
    ['Legislative branch', page(GOV, 'Legislative branch', { parts: ['legislature name', 'legislative structure'] })],
    ['International organizations', page(GOV, 'International organization participation')],
    ['National symbols', page(GOV, 'National symbol(s)')],
    ['National colors', page(GOV, 'National color(s)')],
    ['National anthem', withProperNames(page(GOV, 'National anthem(s)', { parts: ['title', 'lyrics/music'] }))],
  ]],
  ['Economy', [
    ['Currency', currencyPage],
    ['Currency code', currencyCodePage],
    ['Exchange rates', exchangeRatesPage],
    ['Real GDP (purchasing power parity)', ranked(E, 'Real GDP (purchasing power parity)', 'real GDP (PPP)')],
    ['Real GDP growth rate', ranked(E, 'Real GDP growth rate', 'real GDP growth rate')],
    ['Real GDP per capita', ranked(E, 'Real GDP per capita', 'real GDP per capita')],
    ['GDP (official exchange rate)', ranked(E, 'GDP (official exchange rate)', 'GDP (official exchange rate)')],
    ['Inflation rate (consumer prices)', ranked(E, 'Inflation rate (consumer prices)', 'inflation rate')],
    ['GDP - composition, by sector of origin', dated(E, 'GDP - composition, by sector of origin')],
    ['GDP - composition, by end use', dated(E, 'GDP - composition, by end use')],
    ['Agricultural products', page(E, 'Agricultural products')],
    ['Industries', page(E, 'Industries')],
    ['Labor force', ranked(E, 'Labor force', 'labor force')],
    ['Unemployment rate', ranked(E, 'Unemployment rate', 'unemployment rate')],
    ['Youth unemployment rate (ages 15-24)', ranked(E, 'Youth unemployment rate (ages 15-24)', 'youth unemployment rate', 'total')],
    ['Population below poverty line', dated(E, 'Population below poverty line')],
    ['Gini Index coefficient', ranked(E, 'Gini Index coefficient - distribution of family income', 'Gini index')],
    ['Remittances', ranked(E, 'Remittances', 'remittances')],
    ['Budget', dated(E, 'Budget')],
    ['Public debt', ranked(E, 'Public debt', 'public debt')],
    ['Taxes and other revenues', ranked(E, 'Taxes and other revenues', 'taxes and other revenues')],
    ['Current account balance', ranked(E, 'Current account balance', 'current account balance')],
    ['Exports', ranked(E, 'Exports', 'exports')],
    ['Exports - partners', withListNames(dated(E, 'Exports - partners'))],
    ['Exports - commodities', dated(E, 'Exports - commodities')],
    ['Imports', ranked(E, 'Imports', 'imports')],
    ['Imports - partners', withListNames(dated(E, 'Imports - partners'))],
    ['Imports - commodities', dated(E, 'Imports - commodities')],
    ['Reserves of foreign exchange and gold', ranked(E, 'Reserves of foreign exchange and gold', 'reserves')],
  ]],
  ['Energy', [
    ['Electricity access', ranked(EN, 'Electricity access', 'electricity access', 'electrification - total population')],
    ['Electricity', dated(EN, 'Electricity')],
    ['Electricity generation sources', dated(EN, 'Electricity generation sources')],
    ['Nuclear energy', dated(EN, 'Nuclear energy')],
    ['Coal', dated(EN, 'Coal')],
    ['Petroleum', dated(EN, 'Petroleum')],
    ['Natural gas', dated(EN, 'Natural gas')],
    ['Energy consumption per capita', ranked(EN, 'Energy consumption per capita', 'energy consumption per capita')],
  ]],
  ['Communications', [
    ['Telephone country code', phonePage],
    ['Internet country code', page(COM, 'Internet country code')],
    ['Internet users', ranked(COM, 'Internet users', 'internet users', 'percent of population')],
    ['Broadband - fixed subscriptions', dated(COM, 'Broadband - fixed subscriptions')],
    ['Telephones - fixed lines', dated(COM, 'Telephones - fixed lines')],
    ['Telephones - mobile cellular', dated(COM, 'Telephones - mobile cellular')],
  ]],
  ['Transportation', [
    ['Airports', ranked(T, 'Airports', 'airports')],
    ['Heliports', dated(T, 'Heliports')],
    ['Railways', ranked(T, 'Railways', 'railways', 'total')],
    ['Ports', dated(T, 'Ports')],
    ['Merchant marine', dated(T, 'Merchant marine')],
    ['Civil aircraft registration prefix', page(T, 'Civil aircraft registration country code prefix')],
    ['Driving side', drivingSidePage],
  ]],
  ['Military', [
    ['Military and security forces', page(MIL, 'Military and security forces')],
    ['Military expenditures', ranked(MIL, 'Military expenditures', 'military expenditures')],
    ['Military personnel strengths', page(MIL, 'Military and security service personnel strengths')],
    ['Military service age and obligation', page(MIL, 'Military service age and obligation')],
  ]],
];

// The pages whose current figure gets the chart of its series over time (lib/history.js) under it.
const CHARTED = new Map([
  ['Population', 'population'],
  ['Median age', 'medianAge'],
  ['Infant mortality rate', 'infantMortality'],
  ['Life expectancy at birth', 'lifeExpectancy'],
  ['Total fertility rate', 'fertility'],
  ['Real GDP per capita', 'gdpPerCapita'],
  ['Internet users', 'internetUsers'],
]);

module.exports = { CATEGORIES, CHARTED };
