#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""Checks the sample world database's source folder (sample/world) for values that cannot be
right. The generator runs it on what it wrote and stops when it fails; ./test runs it on the
committed folder. No network, standard library only.

Usage: check_world.py WORLD_DIR
Prints one line per failure and exits 1 when there is any.
"""

import functools
import html
import math
import os
import re
import struct
import sys

# Figures that change over time: each must name its year, 2000 or later.
DATED = {
    'Land use', 'Irrigated land', 'Population', 'Population density', 'Age structure', 'Median age',
    'Population growth rate', 'Birth rate', 'Death rate', 'Net migration rate', 'Urbanization',
    'Major urban areas - population', 'Sex ratio', "Mother's mean age at first birth",
    'Maternal mortality ratio', 'Infant mortality rate', 'Life expectancy at birth', 'Total fertility rate',
    'Drinking water source', 'Sanitation facility access', 'Health expenditure', 'Physician density',
    'Hospital bed density', 'Obesity - adult prevalence rate', 'Literacy', 'Education expenditure',
    'School life expectancy', 'Carbon dioxide emissions', 'Waste and recycling', 'Total water withdrawal',
    'Total renewable water resources', 'Exchange rates', 'Real GDP (purchasing power parity)',
    'Real GDP growth rate', 'Real GDP per capita', 'GDP (official exchange rate)',
    'Inflation rate (consumer prices)', 'GDP - composition, by sector of origin',
    'GDP - composition, by end use', 'Labor force', 'Unemployment rate',
    'Youth unemployment rate (ages 15-24)', 'Population below poverty line', 'Gini Index coefficient',
    'Remittances', 'Budget', 'Public debt', 'Taxes and other revenues', 'Current account balance',
    'Exports', 'Exports - partners', 'Exports - commodities', 'Imports', 'Imports - partners',
    'Imports - commodities', 'Reserves of foreign exchange and gold', 'Electricity access', 'Electricity',
    'Electricity generation sources', 'Nuclear energy', 'Coal', 'Petroleum', 'Natural gas',
    'Energy consumption per capita', 'Internet users', 'Broadband - fixed subscriptions',
    'Telephones - fixed lines', 'Telephones - mobile cellular', 'Airports', 'Heliports', 'Railways', 'Ports',
    'Merchant marine', 'Military expenditures',
}
# Lists that are figures only where they give shares: dated when they hold a percentage.
DATED_SHARES = {'Ethnic groups', 'Religions', 'Languages'}
OLDEST_YEAR = 2000
NEWEST_YEAR = 2026
YEAR = re.compile(r'\((?:[A-Z][a-z]+\.? )?((?:19|20)\d\d)(?:[-/](?:19|20)?\d\d)?(?: [a-z][a-z. ]*)?\)')

# ISO 4217 codes of funds and units of account: no one pays with them.
NOT_CIRCULATING = {'BOV', 'CHE', 'CHW', 'CLF', 'COU', 'MXV', 'USN', 'USS', 'UYI', 'UYW', 'XDR',
                   'XSU', 'XUA', 'SVC'}

# Internet country codes that are not the ISO code in lower case.
TLD_EXCEPTIONS = {'GB': '.uk'}

# First digit of the calling code (the ITU zone) by continent, and the countries whose zone is
# another continent's.
ZONES = {'Africa': '2', 'Europe': '34', 'Asia': '6789', 'North America': '125', 'South America': '5',
         'Oceania': '6', 'Antarctica': '64'}
ZONE_EXCEPTIONS = {'RU': '7', 'KZ': '7', 'GL': '2', 'FO': '2', 'AW': '2', 'IO': '2', 'SH': '2',
                   'AC': '2', 'TA': '2', 'FK': '5', 'GS': '5', 'UM': '1', 'CY': '3', 'AM': '3',
                   'AZ': '9', 'GE': '9', 'TR': '9', 'BV': '4', 'HM': '6', 'TF': '2', 'SJ': '4',
                   'AX': '3', 'GI': '3', 'EG': '2', 'PS': '9', 'IL': '9', 'AS': '1', 'GU': '1', 'MP': '1'}

# Well-known facts with tolerances: each would have caught a wrong value that shipped once.
# (code, subcategory, what, expected, relative tolerance, or None for an exact text)
KNOWN = [
    ('JP', 'Coastline', 'km', 29751, 0.03),
    ('DE', 'Coastline', 'km', 2389, 0.03),
    ('US', 'Coastline', 'km', 19924, 0.03),
    ('CA', 'Coastline', 'km', 202080, 0.03),
    ('IN', 'Coastline', 'km', 7000, 0.05),
    ('IT', 'Coastline', 'km', 7600, 0.05),
    ('US', 'Area', 'sq km', 9833517, 0.02),
    ('RU', 'Area', 'sq km', 17098242, 0.01),
    ('CA', 'Area', 'sq km', 9984670, 0.01),
    # Facts of today (2024 and 2025), with room for the difference between estimates.
    ('GB', 'Population', 'people', 69e6, 0.05),
    ('CN', 'Population', 'people', 1.41e9, 0.03),
    ('IN', 'Population', 'people', 1.44e9, 0.05),
    ('US', 'Population', 'people', 3.40e8, 0.04),
    ('BR', 'Population', 'people', 2.12e8, 0.06),
    ('NG', 'Population', 'people', 2.3e8, 0.10),
    ('DE', 'Population', 'people', 8.4e7, 0.03),
    ('JP', 'Life expectancy at birth', 'years', 84.5, 0.03),
    ('ZM', 'Life expectancy at birth', 'years', 66, 0.08),
    ('KE', 'Life expectancy at birth', 'years', 66, 0.10),
    ('JP', 'Median age', 'years', 49.5, 0.05),
    ('NE', 'Total fertility rate', 'children', 6.1, 0.15),
    ('GB', 'Internet users', '%', 96, 0.05),
    ('US', 'Real GDP per capita', '$', 74000, 0.15),
    ('GB', 'Internet country code', 'text', '.uk', None),
    ('US', 'Currency code', 'text', 'USD', None),
    ('CH', 'Currency code', 'text', 'CHF', None),
    ('FR', 'Telephone country code', 'text', '+33', None),
    ('XK', 'Telephone country code', 'text', '+383', None),
    ('GB', 'Driving side', 'text', 'side of the road: left', None),
    ('US', 'Driving side', 'text', 'side of the road: right', None),
    ('MM', 'Capital', 'contains', 'Nay Pyi Taw', None),
    ('BI', 'Capital', 'contains', 'Gitega', None),
    ('TZ', 'Capital', 'contains', 'Dodoma', None),
    ('KZ', 'Capital', 'contains', 'Astana', None),
    ('GB', 'Executive branch', 'contains', 'Charles III', None),
    ('FR', 'Land boundaries', 'contains', 'Germany 418 km', None),
]

SCALE = {'million': 1e6, 'billion': 1e9, 'trillion': 1e12}
NUMBER = re.compile(r'(\d{1,3}(?:,\d{3})*(?:\.\d+)?)(?:\s+(million|billion|trillion)\b)?')


def number(text):
    """The first number of a text, with its scale word ("14 million")."""
    m = NUMBER.search(text or '')
    if not m:
        return None
    return float(m.group(1).replace(',', '')) * SCALE.get(m.group(2), 1)


def part(text, label):
    """The text after <b>label:</b> up to the next line break."""
    m = re.search(r'<b>' + re.escape(label) + r':</b> ([^<]*)', text or '')
    return m.group(1) if m else None


def read_list(path):
    with open(path, encoding='utf-8') as f:
        return [line.rstrip('\n') for line in f if line.strip() and not line.startswith('#')]


def bmp_size(path):
    with open(path, 'rb') as f:
        head = f.read(26)
    if len(head) < 26 or head[:2] != b'BM':
        return None
    return struct.unpack('<ii', head[18:26])


class World:
    def __init__(self, root):
        self.root = root
        self.names = [tuple(line.split('\t', 1)) for line in read_list(os.path.join(root, 'countries.txt'))]
        self.codes = [code for code, _ in self.names]
        categories = read_list(os.path.join(root, 'categories.txt'))
        self.subs = [line.strip() for line in categories if line[0] in ' \t']
        self.cats = [line for line in categories if line[0] not in ' \t']
        self.index = {sub: i for i, sub in enumerate(self.subs)}
        self.pages = {}

    def page(self, row, sub):
        """The text of a data screen (read once), or None when it has no file."""
        key = (row, sub)
        if key not in self.pages:
            self.pages[key] = self.read(row, sub)
        return self.pages[key]

    def read(self, row, sub):
        if sub not in self.index:
            return None
        path = os.path.join(self.root, 'data', '%03d' % (row + 1), '%03d.html' % (self.index[sub] + 1))
        if not os.path.exists(path):
            return None
        with open(path, encoding='utf-8') as f:
            return f.read().rstrip('\n')

    def row(self, code):
        return self.codes.index(code) if code in self.codes else None


@functools.lru_cache(maxsize=None)
def page_failures(sub, text):
    """The checks that read one page alone (kept per text: a page read again costs nothing)."""
    out = []
    # One number format: "," between thousands, "." before decimals; a length or area with
    # three decimals is a thousands separator read as a decimal point.
    for m in re.finditer(r'\d[\d,.]*\d', text):
        s = m.group(0)
        if ',' in s and not re.fullmatch(r'\d{1,3}(,\d{3})+(\.\d+)?', s):
            out.append('number "%s" in no declared format' % s)
    if re.search(r'(?<![\d,.])\d{1,3}\.\d{3} (km|sq km)\b', text):
        out.append('length or area with three decimals (a thousands separator?): ' + text)
    if sub in DATED or (sub in DATED_SHARES and '%' in text):
        years = [int(y) for y in YEAR.findall(text)]
        if not years:
            out.append('figure without its year')
        elif max(years) < OLDEST_YEAR or max(years) > NEWEST_YEAR:
            out.append('figure of %d' % max(years))
    return out


def check(world):
    failures = []

    def fail(code, sub, message):
        failures.append('%s %s: %s' % (code, sub, message))

    seen = {}
    for row, code in enumerate(world.codes):
        pages = {sub: world.page(row, sub) for sub in world.subs}
        for sub, text in pages.items():
            if text is None:
                continue
            for message in page_failures(sub, text):
                fail(code, sub, message)
            # One value per country: a country-specific figure shared by two countries was
            # written to the wrong row.
            if sub in ('Population', 'Area', 'Capital', 'Internet country code') and text:
                other = seen.setdefault((sub, text), code)
                if other != code:
                    fail(code, sub, 'same value as %s: %s' % (other, text))

        area_text = pages.get('Area')
        area = number(part(area_text, 'total')) if area_text else None
        land = number(part(area_text, 'land')) if area_text else None
        coast_text = pages.get('Coastline')
        if coast_text and area:
            coast = number(part(coast_text, 'total') or coast_text)
            borders = pages.get('Land boundaries')
            border = number(part(borders, 'total')) or 0
            if coast is None:
                fail(code, 'Coastline', 'no length: ' + coast_text)
            else:
                # Measured coastlines are long, but not beyond 250 times the side of a square
                # of the country's area (the largest ratio, Micronesia's, is about 230).
                if coast > 250 * math.sqrt(area):
                    fail(code, 'Coastline', '%g km is too long for %g sq km' % (coast, area))
                # No shape of a given area has a shorter outline than the circle.
                outline = 2 * math.sqrt(math.pi * (land or area))
                if borders is not None and coast + border < 0.9 * outline:
                    fail(code, 'Coastline', '%g km of coast and %g km of borders cannot enclose %g sq km'
                         % (coast, border, land or area))

        density_text = pages.get('Population density')
        population = number(part(pages.get('Population'), 'total'))
        if density_text:
            density = number(part(density_text, 'total'))
            if not (population and (land or area) and density):
                fail(code, 'Population density', 'without the population and area it derives from')
            else:
                expected = population / (land or area)
                if abs(density - expected) > 0.05 * expected:
                    fail(code, 'Population density', '%g, but population / area is %g' % (density, expected))

        tld = pages.get('Internet country code')
        if tld:
            want = TLD_EXCEPTIONS.get(code, '.' + code.lower())
            first = re.search(r'\.[a-z]{2}\b', tld)
            if not first or first.group(0) != want:
                fail(code, 'Internet country code', '%s, expected %s' % (tld, want))

        phone = pages.get('Telephone country code')
        if phone:
            location = pages.get('Location') or ''
            continent = part(location, 'continent')
            for p in phone.split(', '):
                if not re.fullmatch(r'\+(1-\d{3}|[2-9]\d{0,2}(-\d{1,3})?|1)', p):
                    fail(code, 'Telephone country code', 'not a calling code: ' + p)
                    continue
                zones = ZONE_EXCEPTIONS.get(code, '') + ZONES.get(continent, '')
                if zones and p[1] not in zones:
                    fail(code, 'Telephone country code', '%s is outside the zones of %s' % (p, continent))

        codes_text = pages.get('Currency code')
        if codes_text:
            for k in codes_text.split(', '):
                if not re.fullmatch(r'[A-Z]{3}', k) or k in NOT_CIRCULATING:
                    fail(code, 'Currency code', 'not a circulating currency: ' + k)
        names_text = pages.get('Currency')
        if names_text and re.search(r'Next day|WIR|Indexed|Unit of Account|Mvdol', names_text):
            fail(code, 'Currency', 'not a circulating currency: ' + names_text)

        for folder, high, widths in (('maps', None, None), ('flags', 23, (17, 42))):
            path = os.path.join(world.root, folder, '%03d.bmp' % (row + 1))
            if not os.path.exists(path):
                fail(code, folder, 'missing')
                continue
            size = bmp_size(path)
            if size is None:
                fail(code, folder, 'not a BMP file')
            elif high and (size[1] != high or not widths[0] <= size[0] <= widths[1]):
                fail(code, folder, 'flag of %d x %d pixels' % size)

    for code, sub, unit, expected, tolerance in KNOWN:
        row = world.row(code)
        text = world.page(row, sub) if row is not None else None
        if text is None:
            fail(code, sub, 'missing (expected %s %s)' % (expected, unit))
            continue
        plain = html.unescape(re.sub(r'<[^>]+>', '', text))
        if unit == 'contains':
            if expected not in plain:
                fail(code, sub, '"%s" does not name %s' % (plain, expected))
            continue
        if tolerance is None:
            if plain.strip() != expected:
                fail(code, sub, '"%s", expected "%s"' % (plain, expected))
            continue
        value = number(part(text, 'total') or part(text, 'total population') or plain)
        if value is None or abs(value - expected) > tolerance * expected:
            fail(code, sub, '%s, expected %g %s within %d %%' % (plain, expected, unit, round(tolerance * 100)))
    from check_pages import check_pages  # noqa: E402 (it reads this module's helpers)
    failures.extend(check_pages(world))
    return failures


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    failures = check(World(argv[1]))
    for line in failures:
        print('check_world: ' + line)
    if failures:
        print('check_world: %d failures' % len(failures))
        return 1
    print('check_world: all checks passed')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
