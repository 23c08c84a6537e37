// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The flag in the country screen's header: a flag larger than its box is drawn scaled into it.

#include "res/Ids.h"
#include "test_nav_fixture.h"

#include "platform/Controls.h"
#include "platform/Device.h"

#include <QColor>
#include <QImage>

namespace vt::test {
namespace {

using namespace Qt::StringLiterals;

// A flag larger than its box (up to the largest read, 64 x 32) is scaled down into it, keeping
// its proportions, so the name beside it stays whole; the sample's widest flags fit as they are.
TEST_F(CountryScreenFixture, LargeFlagIsScaledIntoItsBoxBesideTheName)
{
    struct Case
    {
        QSize flag;
        QSize shown;
    };
    const Case cases[] = {{{64, 32}, {42, 21}}, {{42, 23}, {42, 23}}, {{20, 32}, {18, 30}}};
    DatabaseSource source = FixtureSource();
    for (size_t k = 0; k < std::size(cases); ++k)
        source.countries[k].flag = MakeBmp(cases[k].flag.width(), cases[k].flag.height(), 0xff0000);
    files = MakeFixtureDb(tmp.File(u"large-flags"_s), source);
    db = std::make_unique<CCountryDb>(files.dataPath);
    ASSERT_GT(db->Open(), 0);
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        CCountryDlg dlg;
        Prepare(dlg, int(k));
        QImage shot;
        Run(dlg, [&] {
            input::ProcessEvents(10);
            shot = GrabDisplay(QString(u"country-large-flag-%1.png"_s).arg(k));
            dlg.PerformOK();
        });
        ASSERT_FALSE(shot.isNull());
        const CBitmapCtrl& flag = *dlg.Bitmap(id::ctl::Flag);
        EXPECT_EQ(flag.GetImage().size(), cases[k].shown);
        const QRect label = dlg.Static(id::ctl::CountryName)->WindowRect();
        const QRect drawn = flag.WindowRect();
        EXPECT_EQ(drawn.size(), cases[k].shown);
        EXPECT_LT(drawn.right(), label.left());
        EXPECT_LT(drawn.bottom(), kCaptionHeight + CCountryDlg::kHeaderBox.bottom());
        // The flag is red everywhere it is drawn, and nothing red lies where the name is.
        EXPECT_EQ(shot.pixelColor(drawn.center()), QColor(Qt::red));
        int red = 0, dark = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x < label.left() + 12; ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 100;
                dark += c.lightness() < 100;
            }
        }
        EXPECT_EQ(red, 0);
        EXPECT_GT(dark, 10); // the name's first letter
    }
}

} // namespace
} // namespace vt::test
