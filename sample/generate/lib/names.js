// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Country names: the list's own (countries-list, with the spellings a reader of today expects
// where it folds letters Windows-1252 holds), the names of the Factbook's running text and
// lists written as the list writes them, and the list's sort order.

const { countries: clCountries, continents: clContinents } = require('countries-list');
const { toCp1252Text } = require('./text');

// countries-list writes these without the letters Windows-1252 holds, or under an older name.
const NAME_FIX = {
  AX: 'Åland Islands', CW: 'Curaçao', RE: 'Réunion', BL: 'Saint Barthélemy', CI: "Côte d'Ivoire",
  TL: 'Timor-Leste', ST: 'São Tomé and Príncipe',
};

function countryName(code) {
  return toCp1252Text(NAME_FIX[code] || clCountries[code].name);
}

const sortKey = (s) => s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();

function compareNames(a, b) {
  const ka = sortKey(a), kb = sortKey(b);
  return ka < kb ? -1 : ka > kb ? 1 : 0;
}

// Older names and spellings in the Factbook's running text, written as the list writes them
// (and one city renamed since).
const RENAMED = [
  [/\bTurkey \(Turkiye\)/g, 'Türkiye'], [/\bTurkiye\b/g, 'Türkiye'], [/\bTurkey\b/g, 'Türkiye'],
  [/\bCzech Republic\b/g, 'Czechia'], [/\bSwaziland\b/g, 'Eswatini'], [/\bCape Verde\b/g, 'Cabo Verde'],
  [/\bBurma\b/g, 'Myanmar'], [/\bEast Timor\b/g, 'Timor-Leste'],
  [/\b(?:Ivory Coast|Cote d['’]Ivoire)/g, "Côte d'Ivoire"], [/\bCuracao\b/g, 'Curaçao'],
  [/\bReunion\b/g, 'Réunion'], [/\bSaint Barthelemy\b/g, 'Saint Barthélemy'],
  [/\bAland\b/g, 'Åland'], [/\bSao Tome and Principe\b/g, 'São Tomé and Príncipe'],
  [/\bSao Tome\b/g, 'São Tomé'],
  // Kazakhstan's capital has its name Astana back since 2022.
  [/\bNur-Sultan\b/g, 'Astana'],
];

function renameInText(t) {
  let v = t;
  for (const [re, name] of RENAMED) v = v.replace(re, name);
  return v;
}

// Names of the Factbook's border and partner lists that are not the list's own.
const LIST_ALIASES = {
  USA: 'US', US: 'US', 'United States': 'US', UK: 'GB', UAE: 'AE', DRC: 'CD',
  'Democratic Republic of the Congo': 'CD', 'Republic of the Congo': 'CG', 'Congo, Republic of the': 'CG',
  Congo: 'CG', 'Holy See': 'VA', 'Holy See (Vatican City)': 'VA', Macedonia: 'MK', 'The Gambia': 'GM',
  'The Bahamas': 'BS', Bahamas: 'BS', Gambia: 'GM', 'South Korea': 'KR', 'North Korea': 'KP',
  'Korea, South': 'KR', 'Korea, North': 'KP', 'St. Lucia': 'LC', 'St. Vincent and the Grenadines': 'VC',
  'St. Kitts and Nevis': 'KN', 'Saint Kitts and Nevis': 'KN', 'Hong Kong': 'HK', Macau: 'MO',
  'West Bank': 'PS', 'Gaza Strip': 'PS', Micronesia: 'FM', 'Federated States of Micronesia': 'FM',
  'Saint Martin': 'MF', 'Sint Maarten': 'SX', 'Virgin Islands': 'VI', 'British Virgin Islands': 'VG',
  'Falkland Islands (Islas Malvinas)': 'FK', 'Timor-Leste': 'TL', Brunei: 'BN',
};

// The list's code of a name in a Factbook list, or null.
function codeOfName(name, byName) {
  const n = name.trim();
  if (byName.has(sortKey(n))) return byName.get(sortKey(n));
  return LIST_ALIASES[n] || null;
}

// Countries that lie on two continents, written with both (the list gives each one).
const CONTINENTS = {
  RU: ['Europe', 'Asia'], TR: ['Asia', 'Europe'], KZ: ['Asia', 'Europe'], AZ: ['Asia', 'Europe'],
  GE: ['Asia', 'Europe'], EG: ['Africa', 'Asia'], PA: ['North America', 'South America'],
  ID: ['Asia', 'Oceania'],
};

function continentsOf(code) {
  if (CONTINENTS[code]) return CONTINENTS[code];
  const c = clCountries[code] && clContinents[clCountries[code].continent];
  return c ? [c] : [];
}

module.exports = {
  NAME_FIX, countryName, compareNames, sortKey, renameInText, codeOfName, continentsOf,
};
