// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// ShowCountryMap on fixture databases: the viewer, the temporary bitmap, missing and damaged maps.

#include "MapTestSupport.h"
#include "platform/TestAccess.h"
#include "res/Ids.h"
#include "support/FixtureDb.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

#include "data/CountryDb.h"
#include "data/MapDb.h"
#include "map/MapDlg.h"
#include "map/ShowCountryMap.h"
#include "platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace vt::test {
namespace {

// The screen that asks for the map (the country screen's stand-in).
class COwnerDlg final : public CDialog
{
public:
    COwnerDlg() : CDialog(129) {}
};

class ShowCountryMapTest : public testing::Test
{
protected:
    ShowCountryMapTest()
        : places({.programFolder = dir.File(QStringLiteral("program")),
                  .runtimeFolder = dir.File(QStringLiteral("run"))})
    {
    }

    QString BitmapPath() const
    {
        return dir.File(QStringLiteral("run/sample-%1.bmp").arg(::getpid()));
    }

    // Runs ShowCountryMap from a running owner screen; `inViewer` runs while the viewer is in
    // front (and must not close it: the viewer is closed with OK afterwards).
    MapShowResult Show(const FixtureFiles& files, int countryIndex,
                       const std::function<void(CMapDlg&)>& inViewer = {})
    {
        CCountryDb db(files.dataPath);
        EXPECT_GT(db.Open(), 0);
        COwnerDlg owner;
        MapShowResult result = MapShowResult::NoMapDatabase;
        WhenModalRuns([&] {
            if (inViewer) {
                WhenModalRuns([&] {
                    // Nothing when no viewer came up (this runs in the next loop that runs).
                    if (auto* viewer = dynamic_cast<CMapDlg*>(Device::Instance().Front())) {
                        viewerRan = true;
                        inViewer(*viewer);
                        viewer->PerformOK();
                    }
                });
            }
            result = ShowCountryMap(owner, db, countryIndex);
            owner.EndDialog(IDOK);
        });
        owner.DoModal();
        return result;
    }

    TempDir dir;
    ScopedDataPlaces places;
    MessageBoxLog boxes;
    bool viewerRan = false;
};

TEST_F(ShowCountryMapTest, ShowsTheCountrysMapAndRemovesTheBitmapAfterwards)
{
    const FixtureFiles files = MakeFixtureDb(dir.File(QStringLiteral("program")));
    struct Case
    {
        int index;
        QSize size;
        QRgb colour;
    };
    for (const Case& c : {Case{0, {24, 16}, 0x2060c0}, Case{1, {16, 12}, 0x20a040}}) {
        SCOPED_TRACE(c.index);
        viewerRan = false;
        const MapShowResult result = Show(files, c.index, [&](CMapDlg& viewer) {
            EXPECT_TRUE(QFileInfo::exists(BitmapPath()));
            EXPECT_FALSE(TestAccess::IsWaitCursorShown());
            EXPECT_EQ(viewer.Caption(), QStringLiteral("Country Name. "));
            ASSERT_TRUE(viewer.HasMap());
            EXPECT_EQ(viewer.MapSize(), c.size);
            EXPECT_EQ(viewer.MapPlace(),
                      QPoint((240 - c.size.width()) / 2, (268 - c.size.height()) / 2));
            const QImage shown = viewer.Bitmap(id::ctl::MapPicture)->GetImage();
            EXPECT_EQ(shown.pixel(3, 3) & 0xFFFFFFu, c.colour);
        });
        EXPECT_EQ(result, MapShowResult::Shown);
        EXPECT_TRUE(viewerRan);
        EXPECT_FALSE(QFileInfo::exists(BitmapPath()));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// The maps of the Data file's own database, even where the search would find another
// database's maps first; the search only when the database has no map file.
TEST_F(ShowCountryMapTest, MapsComeFromTheDataFilesOwnDatabase)
{
    const QString program = dir.File(QStringLiteral("program"));
    const QString user = dir.File(QStringLiteral("user"));
    ScopedDataPlaces both({.programFolder = program,
                           .installedFolder = QString(),
                           .userFolder = user,
                           .runtimeFolder = dir.File(QStringLiteral("run"))});
    MakeFixtureDb(program, QStringLiteral("Aaa")); // what the search finds first: blue
    DatabaseSource red = FixtureSource();
    red.countries[0].map = MakeBmp(10, 10, 0xc02020);
    const FixtureFiles own = MakeFixtureDb(user, red, QStringLiteral("Own"));
    struct Case
    {
        const char* name;
        QRgb colour;
    };
    for (const Case c : {Case{"its own maps", 0xc02020}, Case{"no maps of its own", 0x2060c0}}) {
        SCOPED_TRACE(c.name);
        if (c.colour == 0x2060c0) {
            ASSERT_TRUE(QFile::remove(own.mapsPath));
        }
        QRgb shown = 0;
        EXPECT_EQ(Show(own, 0,
                       [&](CMapDlg& viewer) {
                           shown = viewer.Bitmap(id::ctl::MapPicture)->GetImage().pixel(3, 3);
                       }),
                  MapShowResult::Shown);
        EXPECT_EQ(shown & 0xFFFFFFu, c.colour);
    }
}

TEST_F(ShowCountryMapTest, MissingOrUnopenableMapDatabaseIsReported)
{
    const QString program = dir.File(QStringLiteral("program"));
    const FixtureFiles files = MakeFixtureDb(program);
    const std::vector<std::pair<const char*, std::function<void()>>> damages{
        {"no map database", [&] { QFile::remove(files.mapsPath); }},
        {"a folder in its place", [&] { QDir().mkpath(files.mapsPath); }},
    };
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        damage();
        boxes.Clear();
        viewerRan = false;
        EXPECT_EQ(Show(files, 0, [](CMapDlg&) {}), MapShowResult::NoMapDatabase);
        EXPECT_FALSE(viewerRan);
        EXPECT_EQ(Device::Instance().Stack().size(), 0u);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        const MessageBoxRecord& box = boxes.Boxes().front();
        EXPECT_EQ(box.text, LoadString(32826));
        EXPECT_TRUE(box.text.startsWith(QStringLiteral(
            "The application can not find the Maps database file. Kindly install the file to your "
            "device and restart the application \r\n\r\n If you do not have it, you can get the "
            "file from ")));
        EXPECT_EQ(box.caption, QStringLiteral("Vantorel"));
        EXPECT_EQ(box.buttons, MbButtons::Ok);
        EXPECT_EQ(box.icon, MbIcon::None);
        EXPECT_FALSE(TestAccess::IsWaitCursorShown());
        EXPECT_FALSE(QFileInfo::exists(BitmapPath()));
    }
}

// Unusable map records: the viewer opens on an empty picture with both bars disabled, and the
// temporary bitmap is still removed.
TEST_F(ShowCountryMapTest, DamagedMapRecordsOpenAnEmptyViewer)
{
    BmpSpec tooLarge; // 24 bits, 300 x 300: 270054 bytes, more than the 256000 a map may have
    tooLarge.width = tooLarge.height = 300;
    tooLarge.rgb = [](int x, int) { return qRgb(x % 256, 0, 0); };
    DatabaseSource source = FixtureSource();
    source.countries[0].map = QByteArrayLiteral("Not a bitmap, just text in the map record.");
    source.countries[1].map = MakeBmpFile(tooLarge);
    // Country 3 has no map record at all (an empty span).
    source.countries.push_back(source.countries[0]);
    source.countries[3].map = MakeQuadrantMap(60, 40); // made unreadable below
    const QString program = dir.File(QStringLiteral("program"));
    const FixtureFiles files = MakeFixtureDb(program, source);

    // Spoil the deflate data of country 4's record (it runs to the end of the file).
    QFile maps(files.mapsPath);
    ASSERT_TRUE(maps.open(QIODevice::ReadWrite));
    QByteArray bytes = maps.readAll();
    const qint32 start = qFromLittleEndian<qint32>(bytes.constData() + 4 * 4);
    ASSERT_GT(bytes.size(), start + 8);
    for (qsizetype i = start + 2; i < bytes.size(); ++i)
        bytes[i] = char(0xFF);
    maps.seek(0);
    maps.write(bytes);
    maps.close();

    for (int index : {0, 1, 2, 3}) {
        SCOPED_TRACE(index);
        viewerRan = false;
        const MapShowResult result = Show(files, index, [](CMapDlg& viewer) {
            EXPECT_FALSE(viewer.HasMap());
            EXPECT_FALSE(viewer.Bitmap(id::ctl::MapPicture)->HasImage());
            EXPECT_FALSE(viewer.GetScrollInfo(ScrollBar::Horizontal).enabled);
            EXPECT_FALSE(viewer.GetScrollInfo(ScrollBar::Vertical).enabled);
            input::Key(vk::Down);
            input::Key(vk::Right);
        });
        EXPECT_EQ(result, MapShowResult::Shown);
        EXPECT_TRUE(viewerRan);
        EXPECT_FALSE(QFileInfo::exists(BitmapPath()));
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

// No private folder for the temporary bitmap can be made (a file stands where its parent
// should be): the viewer still opens, on an empty picture, and nothing is left behind.
TEST_F(ShowCountryMapTest, UnusableRuntimeFolderOpensAnEmptyViewer)
{
    const FixtureFiles files = MakeFixtureDb(dir.File(QStringLiteral("program")));
    const QString blocker = dir.File(QStringLiteral("blocker"));
    ASSERT_TRUE(WriteFile(blocker, QByteArrayLiteral("a file, not a folder")));
    ScopedDataPlaces noFolder({.programFolder = dir.File(QStringLiteral("program")),
                               .runtimeFolder = blocker + QStringLiteral("/run")});
    const MapShowResult result = Show(files, 0, [](CMapDlg& viewer) {
        EXPECT_FALSE(viewer.HasMap());
        EXPECT_FALSE(viewer.GetScrollInfo(ScrollBar::Horizontal).enabled);
    });
    EXPECT_EQ(result, MapShowResult::Shown);
    EXPECT_TRUE(viewerRan);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(QDir(dir.Path()).entryList(QDir::Files), QStringList{QStringLiteral("blocker")});
}

} // namespace
} // namespace vt::test
