#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""The checks of check_world.py that read a country's pages against each other and against
the format: world ranks that agree with the values, records within their size, no cut inside a
tag or an entity, no raw source marker, no dangling label, positions that are positions,
figures that fit each other, today's country names in the code page's own letters, and the
number of filled pages of every sovereign state."""

import bisect
import functools
import re

from check_world import number, part

MAX_TEXT = 4500
MAX_CATEGORY_NAME = 24
MAX_SUBCATEGORY_NAME = 56
MIN_FILLED = 80

# Sovereign states whose profile gives fewer facts than that, and why.
# Entries of the list without a Dependency status page that are no sovereign states.
NOT_SOVEREIGN = {'AQ': 'Antarctica', 'EH': 'Western Sahara, a non-self-governing territory'}
FEW_FACTS = {
    'VA': 'the Holy See: the Factbook gives no economy, energy, communications or transport figures',
}

# Names a reader of today writes otherwise, and names folded although Windows-1252 holds
# their letters.
OLD_NAMES = re.compile(r"\b(Burma|Swaziland|Czech Republic|Turkey|Cape Verde|East Timor|Ivory Coast|Cote d'Ivoire|"
                       r"Curacao|Reunion|Saint Barthelemy|Aland|Sao Tome)\b")
RANK = re.compile(r' —[ \xa0](\d+)(?:st|nd|rd|th)[ \xa0]of[ \xa0](\d+)')
# The one image a page holds: the chart of a figure over time (check_history.py reads it).
CHART = re.compile(r'<img src="data:image/png;base64,[A-Za-z0-9+/]+=*" width="\d+" height="\d+">')
SCALE = {'million': 1e6, 'billion': 1e9, 'trillion': 1e12}


def plain(text):
    return re.sub(r'<[^>]+>', '', text or '').replace('&amp;', '&')


def plain_name(s):
    import unicodedata
    s = unicodedata.normalize('NFD', s)
    s = ''.join(c for c in s if not unicodedata.combining(c)).lower().replace('-', ' ')
    return re.sub(r'\s+', ' ', s).strip()


def signed(text):
    """The first number of a text with its sign ("-$32.4 billion" -> -3.24e10)."""
    m = re.search(r'(-)?\$?(-)?(\d[\d,]*(?:\.\d+)?)(?:\s+(million|billion|trillion)\b)?', text or '')
    if not m:
        return None
    v = float(m.group(3).replace(',', '')) * SCALE.get(m.group(4), 1)
    return -v if m.group(1) or m.group(2) else v


@functools.lru_cache(maxsize=None)
def format_failures(sub, text):
    """The format checks of one page (kept per text: a page read again costs nothing)."""
    out = []

    def fail(message):
        out.append(message)

    if len(text.encode('cp1252', 'replace')) + 1 > MAX_TEXT:
        fail('record longer than %d bytes' % MAX_TEXT)
    if '\n' in text or '\r' in text:
        fail('raw line break inside the text')
    for t in re.findall(r'<[^>]*>?', CHART.sub('', text)):
        if not re.fullmatch(r'</?(b|i)>|<br>', t):
            fail('tag cut or not ours: %s' % t)
    if len(re.findall('<b>', text)) != len(re.findall('</b>', text)) or \
            len(re.findall('<i>', text)) != len(re.findall('</i>', text)):
        fail('tag opened and not closed')
    for m in re.finditer(r'&[^;\s]*;?', text):
        if not re.fullmatch(r'&(amp|lt|gt|deg);', m.group(0)):
            fail('entity cut or unknown: %s' % m.group(0))
    if re.search(r'&amp;(#?\w+);', text):
        fail('entity escaped twice: ' + re.search(r'&amp;(#?\w+);', text).group(0))
    if '…' in text[:-1]:
        fail('ellipsis inside the text (a cut must end it)')
    shown = plain(text)
    if re.search(r'\bsee (the )?notes?\b', shown):
        fail('points to a note that is not shown: ' + text)
    if re.search(r'\bNA\b|\bNEGL\b', shown):
        fail('raw source marker: ' + text)
    if re.search(r'<b>[^<]*:</b>\s*(<br>|$)', text):
        fail('label without a value: ' + text)
    for m in re.finditer(r"(\d+)&deg;(\d+)' ([NSEW])", text):
        if int(m.group(2)) >= 60 or int(m.group(1)) > (90 if m.group(3) in 'NS' else 180):
            fail('no position: ' + m.group(0))
    old = OLD_NAMES.search(re.sub(r'former: .*', '', shown))  # a former name is an old name
    if old:
        fail('old or folded name: ' + old.group(0))
    return out


def check_ranks(fail, world):
    """Ranks agree with the values: highest first, equal values share a rank, and the count is
    the number of countries ranked."""
    for sub in world.subs:
        ranked = []
        for row, code in enumerate(world.codes):
            text = world.page(row, sub)
            m = RANK.search(text or '')
            if m:
                line = plain(text[:m.start()]).split(':')[-1] if '<br>' not in text[:m.start()] else \
                    plain(text[:m.start()].split('<br>')[-1]).split(':')[-1]
                ranked.append((code, signed(line), int(m.group(1)), int(m.group(2))))
        values = sorted(v for _, v, _, _ in ranked if v is not None)
        for code, value, rank, count in ranked:
            if count != len(ranked):
                fail(code, sub, 'rank of %d, but %d countries are ranked' % (count, len(ranked)))
            if value is None:
                fail(code, sub, 'rank without a value')
                continue
            higher = len(values) - bisect.bisect_right(values, value)
            if rank != higher + 1:
                fail(code, sub, 'ranked %d, but %d countries have more' % (rank, higher))


def check_country(fail, world, row, code, pages):
    # The "(capital)" of the urban areas is a city the Capital page names.
    capital = plain_name(plain(pages.get('Capital') or '').split('geographic coordinates:')[0])
    for city in re.findall(r"([A-Z][^,;()]*?)(?: \([^)]*\))? \(capital\)", plain(pages.get('Major urban areas - population') or '')):
        if capital and plain_name(city).split(' ')[0] not in capital:
            fail(code, 'Major urban areas - population', '%s (capital), but the Capital page names %s' % (city, capital))
    population = number(part(pages.get('Population'), 'total'))
    ppp = number(plain(pages.get('Real GDP (purchasing power parity)')))
    official = number(plain(pages.get('GDP (official exchange rate)')))
    if ppp and official and not 1 / 8 <= official / ppp <= 8:
        fail(code, 'GDP (official exchange rate)', '%g against %g at purchasing power parity' % (official, ppp))
    consumption = number(part(pages.get('Electricity'), 'consumption'))
    if consumption is not None and population and consumption / population < 10:
        fail(code, 'Electricity', '%g kWh for %g people' % (consumption, population))
    capacity = number(part(pages.get('Electricity'), 'installed generating capacity'))
    imports = number(part(pages.get('Electricity'), 'imports')) or 0
    if consumption and capacity and consumption > capacity * 8760 * 1.05 + imports:
        fail(code, 'Electricity', '%g kWh from %g kW of capacity' % (consumption, capacity))
    poor = re.search(r'([\d,.]+(?: million)?) (people|persons|families|households)', plain(pages.get('Population below poverty line')))
    if poor and population and number(poor.group(1)) > population:
        fail(code, 'Population below poverty line', '%s %s of %g people' % (poor.group(1), poor.group(2), population))
    sovereign = pages.get('Government type') and not pages.get('Dependency status') and code not in NOT_SOVEREIGN
    filled = sum(1 for t in pages.values() if t)
    if sovereign and filled < MIN_FILLED and code not in FEW_FACTS:
        fail(code, 'pages', 'a sovereign state with %d filled pages, fewer than %d' % (filled, MIN_FILLED))


def check_pages(world):
    failures = []

    def fail(code, sub, message):
        failures.append('%s %s: %s' % (code, sub, message))

    for name in world.cats:
        if len(name.encode('cp1252')) > MAX_CATEGORY_NAME:
            fail('-', name, 'category name longer than %d bytes' % MAX_CATEGORY_NAME)
    for name in world.subs:
        if len(name.encode('cp1252')) > MAX_SUBCATEGORY_NAME:
            fail('-', name, 'subcategory name longer than %d bytes' % MAX_SUBCATEGORY_NAME)
    for code, name in world.names:
        if OLD_NAMES.search(name):
            fail(code, 'name', 'old or folded name: ' + name)
    for row, code in enumerate(world.codes):
        pages = {sub: world.page(row, sub) for sub in world.subs}
        for sub, text in pages.items():
            if text is not None:
                for message in format_failures(sub, text):
                    fail(code, sub, message)
        check_country(fail, world, row, code, pages)
    check_ranks(fail, world)
    return failures
