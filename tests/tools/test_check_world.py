#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Vantorel developers
"""sample/check_world.py finds the wrong values that once shipped in the sample database, and the
kinds of error an outside fact-check found, when they are planted in a copy of the committed
folder."""

import os
import shutil
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1))  # the folder of check_world.py
WORLD = sys.argv.pop(1)
import check_world  # noqa: E402


class CheckWorld(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp()
        cls.root = os.path.join(cls.tmp, 'world')
        shutil.copytree(WORLD, cls.root, ignore=shutil.ignore_patterns('maps', 'flags'))
        world = check_world.World(cls.root)
        for folder in ('maps', 'flags'):  # the checks read only the headers of the bitmaps
            os.mkdir(os.path.join(cls.root, folder))
            for row in range(len(world.codes)):
                shutil.copyfile(os.path.join(WORLD, folder, '%03d.bmp' % (row + 1)),
                                os.path.join(cls.root, folder, '%03d.bmp' % (row + 1)))
        cls.world = check_world.World(cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def failures_with(self, code, sub, text):
        """The failures with one data screen's text replaced (a page the country lacks is added)."""
        world = self.world
        key = (world.row(code), sub)
        self.assertIn(sub, world.subs)
        original = world.page(*key)
        world.pages[key] = text
        try:
            return check_world.check(world)
        finally:
            world.pages[key] = original

    def test_committed_folder_passes(self):
        self.assertEqual(check_world.check(self.world), [])

    def test_wrong_values_fail(self):
        cases = [
            # Numbers, lengths and areas.
            ('JP', 'Coastline', '<b>total:</b> 29.751 km', 'three decimals'),
            ('IN', 'Coastline', '<b>total:</b> 7 km', 'expected 7000 km'),
            ('CA', 'Coastline', '<b>total:</b> 202,080,000 km', 'too long'),
            ('DE', 'Area', '<b>total:</b> 357,02 sq km', 'no declared format'),
            ('GB', 'Population', '<b>total:</b> 1,885,400 (2025 est.)', 'population / area'),
            # Years and facts of today.
            ('GB', 'Population', '<b>total:</b> 68,751,311', 'without its year'),
            ('ZM', 'Life expectancy at birth', '<b>total population:</b> 66.9 years (1995 est.)', 'figure of 1995'),
            ('ZM', 'Life expectancy at birth', '<b>total population:</b> 52.2 years (2024 est.)', 'expected 66 years'),
            ('MM', 'Capital', '<b>name:</b> Rangoon', 'does not name Nay Pyi Taw'),
            # Codes and currencies.
            ('GB', 'Internet country code', '.gb', 'expected .uk'),
            ('US', 'Currency code', 'USD, USN', 'not a circulating currency: USN'),
            ('CH', 'Currency', 'Swiss Franc (CHF), WIR Euro (CHE)', 'not a circulating'),
            ('DE', 'Telephone country code', '+2', 'outside the zones'),
            # World ranks that disagree with the values.
            ('GB', 'Population', '<b>total:</b> 68,751,311 (2025 est.) —\xa01st\xa0of\xa0233', 'ranked 1, but'),
            ('GB', 'Population', '<b>total:</b> 68,751,311 (2025 est.) —\xa022nd\xa0of\xa0200', 'rank of 200'),
            # Text cut or joined, raw source markers.
            ('FR', 'Climate', 'mild, ' * 800, 'longer than 4500'),
            ('FR', 'Climate', 'generally cool winters; <b', 'tag cut'),
            ('FR', 'Climate', '<b>metropolitan France: cool winters', 'tag opened'),
            # Only a chart's own image tag is ours; an image from elsewhere is not.
            ('FR', 'Climate', 'cool winters <img src="file:///etc/passwd">', 'tag cut or not ours'),
            ('FR', 'Climate', 'cool winters <img src="data:image/png;base64,iVBO" onload="x">', 'not ours'),
            ('FR', 'Climate', 'cool &amp winters', 'entity cut'),
            ('FR', 'Climate', 'cool winters …, mild summers', 'ellipsis inside'),
            ('CN', 'Religions', 'Buddhist 18.2%\nChristian 5.1% (2021 est.)', 'raw line break'),
            ('OM', 'Religions', '<b>note:</b><br>Muslim 85.9% (2020 est.)', 'label without a value'),
            ('FR', 'Irrigated land', 'NA (2020)', 'raw source marker'),
            ('FR', 'Coal', '<b>exports:</b> NEGL (2023 est.)', 'raw source marker'),
            ('NZ', 'Natural hazards', 'earthquakes; see note 2 under "Geography - note"', 'points to a note'),
            # Impossible numbers and pages that contradict each other.
            ('BL', 'Geographic coordinates', "17&deg;90' N, 62&deg;85' W", 'no position'),
            ('MM', 'Major urban areas - population', '5.610 million Rangoon (capital) (2023)',
             'but the Capital page names'),
            ('IN', 'GDP (official exchange rate)', '$3,000 trillion (2024 est.)', 'at purchasing power parity'),
            ('FR', 'Electricity', '<b>consumption:</b> 68 kWh (2023 est.)', 'kWh for'),
            ('FR', 'Electricity', '<b>installed generating capacity:</b> 1 million kW (2023 est.)<br>'
             '<b>consumption:</b> 415.542 billion kWh (2023 est.)', 'of capacity'),
            ('TV', 'Population below poverty line', '332,100 families (2024 est.)', 'families of'),
            # Names of today, in the code page's own letters.
            ('AM', 'Land boundaries', '<b>border countries:</b> Azerbaijan 996 km; Turkey 311 km', 'old or folded name: Turkey'),
            ('FR', 'Dependent areas', 'French Polynesia, Saint Barthelemy, Saint Martin', 'old or folded name'),
        ]
        for code, sub, text, message in cases:
            with self.subTest(code=code, sub=sub, text=text):
                failures = self.failures_with(code, sub, text)
                self.assertTrue(any(message in f for f in failures), failures)

    def test_same_value_on_two_rows_fails(self):
        world = self.world
        failures = self.failures_with('DE', 'Population', world.page(world.row('GB'), 'Population'))
        self.assertTrue(any('Population: same value as' in f for f in failures), failures)

    def test_sovereign_state_with_few_pages_fails(self):
        world = check_world.World(self.root)
        folder = os.path.join(self.root, 'data', '%03d' % (world.row('LU') + 1))
        moved = os.path.join(self.tmp, 'LU')
        shutil.copytree(folder, moved)
        try:
            for name in os.listdir(folder):  # the Economy and the categories after it
                if int(name[:3]) > world.subs.index('Currency'):
                    os.remove(os.path.join(folder, name))
            failures = check_world.check(check_world.World(self.root))
            self.assertTrue(any(f.startswith('LU pages: a sovereign state') for f in failures), failures)
        finally:
            shutil.rmtree(folder)
            shutil.copytree(moved, folder)
            shutil.rmtree(moved)


if __name__ == '__main__':
    unittest.main()
