// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
'use strict';

// Checks between the pages of one country, made before they are written: a page that
// contradicts another of the same country, or holds a figure that cannot be, is left out (or
// mended where the mend is certain), and each case is returned as a line for the report.
// sample/check_world.py checks the written pages by the same rules.

const { plainName } = require('./places');

const SCALE = { thousand: 1e3, million: 1e6, billion: 1e9, trillion: 1e12 };
const plain = (html) => (html || []).join(' ').replace(/<[^>]*>/g, '').replace(/&amp;/g, '&');

// The first "N unit" of a page's line labelled label (or of the page), in base units.
function amount(lines, label, unit) {
  const text = plain(label ? (lines || []).filter((l) => l.startsWith(`<b>${label}:</b>`)) : lines);
  const m = text.match(new RegExp(`(-?\\d[\\d,]*(?:\\.\\d+)?)(?: (thousand|million|billion|trillion))? ?${unit}`));
  return m ? Number(m[1].replace(/,/g, '')) * (SCALE[m[2]] || 1) : null;
}

function resolve(code, pages) {
  const out = [];
  const drop = (name, why) => {
    if (pages.get(name)) out.push(`left out ${name} of ${code}: ${why}`);
    pages.set(name, null);
  };

  // The "(capital)" of the urban areas is a city the Capital page names.
  const capital = plainName(plain(pages.get('Capital')).split(/geographic coordinates:/)[0]);
  const urban = pages.get('Major urban areas - population');
  if (urban && capital) {
    pages.set('Major urban areas - population', urban.map((l) => l.replace(/([A-Z][^,;()]*?)(?: \([^)]*\))? \(capital\)/g, (m, city) => {
      if (capital.includes(plainName(city).split(' ')[0])) return m;
      out.push(`${code}: ${city.trim()} is not the capital the Capital page names; its "(capital)" is left out of the urban areas`);
      return m.replace(/ \(capital\)$/, '');
    })));
  }

  // GDP at the official exchange rate and at purchasing power parity differ by a factor of a
  // few at most; one 831 times the other is a unit slip.
  const ppp = amount(pages.get('Real GDP (purchasing power parity)'), null, '');
  const official = amount(pages.get('GDP (official exchange rate)'), null, '');
  if (ppp && official && (official / ppp > 8 || ppp / official > 8)) {
    drop('GDP (official exchange rate)', `${official} against ${ppp} at purchasing power parity`);
  }

  // Electricity: a consumption below 10 kWh a person a year, or above what the installed
  // capacity can make in a year with the imports, is no figure.
  const population = amount(pages.get('Population'), 'total', '');
  const consumption = amount(pages.get('Electricity'), 'consumption', 'kWh');
  const capacity = amount(pages.get('Electricity'), 'installed generating capacity', 'kW');
  const imports = amount(pages.get('Electricity'), 'imports', 'kWh') || 0;
  if (consumption !== null && population && consumption / population < 10) {
    drop('Electricity', `${consumption} kWh for ${population} people`);
  } else if (consumption && capacity && consumption > capacity * 8760 * 1.05 + imports) {
    drop('Electricity', `${consumption} kWh from ${capacity} kW of capacity`);
  }

  // A number of people below the poverty line cannot exceed the population.
  const poor = amount(pages.get('Population below poverty line'), null, '(?:people|persons|families|households)');
  if (poor && population && poor > population) drop('Population below poverty line', `${poor} of ${population} people`);
  return out;
}

module.exports = { resolve };
