// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The map viewer on bitmap files: set-up, scroll requests, arrow keys, bitmap kinds, pixels.

#include "MapTestSupport.h"
#include "platform/TestAccess.h"
#include "res/Ids.h"
#include "support/ScreenTest.h"
#include "support/TempDir.h"

#include "map/MapDlg.h"
#include "platform/Input.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vt::test {
namespace {

// Runs a viewer on `path`; `work` drives it, then the viewer is closed with OK.
void RunViewer(const QString& path, const std::function<void(CMapDlg&)>& work)
{
    CMapDlg viewer(path);
    WhenModalRuns([&] {
        work(viewer);
        viewer.PerformOK();
    });
    EXPECT_EQ(viewer.DoModal(), IDOK);
}

QString WriteMap(const TempDir& dir, const QByteArray& bmp)
{
    const QString path = dir.File(QStringLiteral("map.bmp"));
    EXPECT_TRUE(WriteFile(path, bmp));
    return path;
}

enum class Act
{
    Key,      // an arrow key pressed and released
    HRequest, // a horizontal scroll request
    VRequest, // a vertical scroll request
};

struct Step
{
    Act act;
    int code; // key code or sb:: code
    int thumb;
    unsigned positionX;
    unsigned positionY;
    QPoint place; // top-left corner of the map in the client area afterwards
};

Step Key(int key, unsigned x, unsigned y, QPoint place)
{
    return {Act::Key, key, 0, x, y, place};
}
Step H(int code, int thumb, unsigned x, unsigned y, QPoint place)
{
    return {Act::HRequest, code, thumb, x, y, place};
}
Step V(int code, int thumb, unsigned x, unsigned y, QPoint place)
{
    return {Act::VRequest, code, thumb, x, y, place};
}

struct MapCase
{
    const char* name;
    int width;
    int height;
    QPoint startPlace;
    bool hEnabled;
    bool vEnabled;
    std::vector<Step> steps;
};

// The thumb of a bar of range 0 … 10 reaches at most 10 − page + 1.
void ExpectThumb(const CMapDlg& viewer, ScrollBar bar, unsigned position, const char* what)
{
    const ScrollInfo info = viewer.GetScrollInfo(bar);
    if (info.enabled) {
        EXPECT_EQ(info.pos, std::min(int(position), info.max - info.page + 1)) << what;
    }
}

TEST(MapViewer, WorkedExamples)
{
    using namespace sb;
    // clang-format off
    const std::vector<MapCase> cases{
        {"460x520: one press per page, the second right press does nothing", 460, 520, {0, 0}, true, true,
         {Key(vk::Right, 10, 0, {-230, 0}), Key(vk::Right, 10, 0, {-230, 0}),
          Key(vk::Down, 10, 10, {-230, -260}), Key(vk::Left, 0, 10, {0, -260}),
          Key(vk::Up, 0, 0, {0, 0})}},
        {"700 wide: page step 10 / 3 = 3", 700, 200, {0, 0}, true, false,
         {Key(vk::Right, 3, 0, {-141, 0}), Key(vk::Right, 6, 0, {-282, 0}),
          Key(vk::Right, 9, 0, {-423, 0}), Key(vk::Right, 10, 0, {-470, 0}),
          Key(vk::Left, 7, 0, {-329, 0})}},
        {"exactly 230 wide: one page, requests jump to the ends", 230, 520, {0, 0}, false, true,
         {H(PageDown, 0, 10, 0, {0, 0}), H(PageUp, 0, 0, 0, {0, 0})}},
        {"over 11 pages high: page requests stay, line and thumb requests move", 300, 3000, {0, 0},
         true, true,
         {Key(vk::Down, 0, 0, {0, 0}), V(PageDown, 0, 0, 0, {0, 0}), V(PageDown, 0, 0, 0, {0, 0}),
          V(LineDown, 0, 0, 1, {0, -274}), V(ThumbTrack, 5, 0, 5, {0, -1370}),
          V(ThumbPosition, 7, 0, 7, {0, -1370}), V(LineUp, 0, 0, 6, {0, -1644})}},
        {"line requests at 0 and 10 change nothing", 460, 520, {0, 0}, true, true,
         {H(LineUp, 0, 0, 0, {0, 0}), V(LineUp, 0, 0, 0, {0, 0}), H(ThumbTrack, 10, 10, 0, {-230, 0}),
          H(LineDown, 0, 10, 0, {-230, 0}), V(ThumbTrack, 10, 10, 10, {-230, -260}),
          V(LineDown, 0, 10, 10, {-230, -260}), H(LineUp, 0, 9, 10, {-207, -260}),
          V(Top, 0, 9, 10, {-207, -260})}},
        {"one step per press; the first press after a change of direction acts", 700, 1300, {0, 0},
         true, true,
         {Key(vk::Down, 0, 2, {0, -208}), Key(vk::Down, 0, 4, {0, -416}),
          Key(vk::Down, 0, 6, {0, -624}), Key(vk::Up, 0, 4, {0, -416}), Key(vk::Up, 0, 2, {0, -208}),
          Key(vk::Right, 3, 2, {-141, -208}), Key(vk::Down, 3, 4, {-141, -416}),
          Key(vk::Left, 0, 4, {0, -416}), Key(vk::Left, 0, 4, {0, -416})}},
        // Along an axis where the map fits, the keys leave it where it is (centred here).
        {"a small map starts centred with both bars disabled and stays", 100, 80, {70, 94}, false, false,
         {Key(vk::Right, 10, 0, {70, 94}), Key(vk::Down, 10, 10, {70, 94}),
          Key(vk::Left, 0, 10, {70, 94})}},
    };
    // clang-format on

    TempDir dir;
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        RunViewer(WriteMap(dir, MakeQuadrantMap(c.width, c.height)), [&](CMapDlg& viewer) {
            EXPECT_EQ(viewer.Caption(), QStringLiteral("Country Name. "));
            EXPECT_EQ(viewer.MapSize(), QSize(c.width, c.height));
            EXPECT_EQ(viewer.MapPlace(), c.startPlace);
            const ScrollInfo h = viewer.GetScrollInfo(ScrollBar::Horizontal);
            const ScrollInfo v = viewer.GetScrollInfo(ScrollBar::Vertical);
            EXPECT_EQ(h.enabled, c.hEnabled);
            EXPECT_EQ(v.enabled, c.vEnabled);
            EXPECT_EQ(h.pos, 0);
            EXPECT_EQ(v.pos, 0);
            for (size_t i = 0; i < c.steps.size(); ++i) {
                const Step& s = c.steps[i];
                SCOPED_TRACE(testing::Message() << "step " << i);
                switch (s.act) {
                case Act::Key:
                    input::Key(s.code);
                    break;
                case Act::HRequest:
                    viewer.SendMessage(msg::HScroll, MakeScrollParam(s.code, s.thumb));
                    break;
                case Act::VRequest:
                    viewer.SendMessage(msg::VScroll, MakeScrollParam(s.code, s.thumb));
                    break;
                }
                input::ProcessEvents();
                EXPECT_EQ(viewer.PositionX(), s.positionX);
                EXPECT_EQ(viewer.PositionY(), s.positionY);
                EXPECT_EQ(viewer.MapPlace(), s.place);
                ExpectThumb(viewer, ScrollBar::Horizontal, s.positionX, "horizontal thumb");
                ExpectThumb(viewer, ScrollBar::Vertical, s.positionY, "vertical thumb");
            }
        });
    }
}

TEST(MapViewer, ScrollBarsTakeThePagesAndShowTheThumbShortOfTheEnd)
{
    TempDir dir;
    RunViewer(WriteMap(dir, MakeQuadrantMap(460, 700)), [](CMapDlg& viewer) {
        EXPECT_EQ(viewer.PagesX(), 2);
        EXPECT_EQ(viewer.PagesY(), 3);
        const ScrollInfo h = viewer.GetScrollInfo(ScrollBar::Horizontal);
        EXPECT_EQ(h.min, 0);
        EXPECT_EQ(h.max, 10);
        EXPECT_EQ(h.page, 2);
        // Page 2: the thumb reaches 9 only, while the page request reaches position 10.
        input::Key(vk::Right);
        EXPECT_EQ(viewer.PositionX(), 10u);
        EXPECT_EQ(viewer.GetScrollInfo(ScrollBar::Horizontal).pos, 9);
    });
}

// Taps on the bars' page areas: on the vertical bar only every second one acts (the toggle the
// arrow keys need), on the horizontal bar every one acts.
TEST(MapViewer, PageAreaTapsOnTheBars)
{
    TempDir dir;
    RunViewer(WriteMap(dir, MakeQuadrantMap(700, 780)), [](CMapDlg& viewer) {
        ASSERT_EQ(viewer.PagesY(), 3);
        const QRect client(TestAccess::ClientToDisplay(viewer, {0, 0}), viewer.ClientRect().size());
        // Near the far end of each bar, below / right of the thumb, clear of the arrow button.
        const QPoint vPage(client.right() + 5, client.bottom() - 20);
        const QPoint hPage(client.right() - 20, client.bottom() + 4);
        std::vector<unsigned> vertical;
        for (int i = 0; i < 3; ++i) {
            input::Tap(vPage);
            vertical.push_back(viewer.PositionY());
        }
        EXPECT_EQ(vertical, (std::vector<unsigned>{5, 5, 10}));
        EXPECT_EQ(viewer.MapPlace(), QPoint(0, -520));
        std::vector<unsigned> horizontal;
        for (int i = 0; i < 3; ++i) {
            input::Tap(hPage);
            horizontal.push_back(viewer.PositionX());
        }
        EXPECT_EQ(horizontal, (std::vector<unsigned>{3, 6, 9}));
    });
}

// Dragging the thumb moves the map as it goes (track requests); letting it go stores the
// position without moving the map again. With page 2 the thumb stops at 9.
TEST(MapViewer, DraggingTheThumbMovesTheMap)
{
    TempDir dir;
    RunViewer(WriteMap(dir, MakeQuadrantMap(460, 520)), [](CMapDlg& viewer) {
        const QRect client(TestAccess::ClientToDisplay(viewer, {0, 0}), viewer.ClientRect().size());
        const int y = client.bottom() + 4;
        input::PenDown({client.left() + 25, y}); // on the thumb, right of the left arrow
        input::PenMove({client.left() + 60, y});
        const unsigned midway = viewer.PositionX();
        EXPECT_GT(midway, 0u);
        EXPECT_LT(midway, 9u);
        EXPECT_EQ(viewer.MapPlace(), QPoint(-int(float(midway) * 23.0f), 0));
        input::PenMove({client.right() + 20, y});
        EXPECT_EQ(viewer.PositionX(), 9u);
        EXPECT_EQ(viewer.MapPlace(), QPoint(-207, 0));
        input::PenUp({client.right() + 20, y});
        EXPECT_EQ(viewer.PositionX(), 9u);
        EXPECT_EQ(viewer.MapPlace(), QPoint(-207, 0));
        EXPECT_EQ(viewer.GetScrollInfo(ScrollBar::Horizontal).pos, 9);
    });
}

TEST(MapViewer, DisplayShowsThePartOfTheMapInView)
{
    TempDir dir;
    const auto client = [](int x, int y) { return QPoint(x, kCaptionHeight + y); };
    const auto colour = [](const QImage& picture, QPoint p) {
        return picture.pixel(p) & 0xFFFFFFu;
    };
    const auto rgb = [](QRgb c) { return c & 0xFFFFFFu; };

    RunViewer(WriteMap(dir, MakeQuadrantMap(460, 520)), [&](CMapDlg&) {
        QImage picture = GrabDisplay(QStringLiteral("map-460x520-start.png"));
        EXPECT_EQ(colour(picture, client(100, 100)), rgb(qRgb(255, 0, 0))); // top-left quadrant
        EXPECT_EQ(colour(picture, client(0, 0)), 0u);                       // the map's frame
        input::Key(vk::Right);
        input::Key(vk::Down);
        picture = GrabDisplay(QStringLiteral("map-460x520-bottom-right.png"));
        EXPECT_EQ(colour(picture, client(100, 100)), rgb(qRgb(0, 0, 255))); // bottom-right quadrant
        EXPECT_EQ(colour(picture, client(229, 259)), 0u);                   // its frame corner
    });
    RunViewer(WriteMap(dir, MakeQuadrantMap(100, 80)), [&](CMapDlg&) {
        const QImage picture = GrabDisplay(QStringLiteral("map-100x80-centred.png"));
        EXPECT_EQ(colour(picture, client(69, 93)), 0xFFFFFFu); // white around the map
        EXPECT_EQ(colour(picture, client(70, 94)), 0u);        // its top-left corner
        EXPECT_EQ(colour(picture, client(75, 100)), rgb(qRgb(255, 0, 0)));
        EXPECT_EQ(colour(picture, client(165, 170)), rgb(qRgb(0, 0, 255)));
    });
}

TEST(MapViewer, ShowsEveryKindOfBitmapFile)
{
    std::vector<QRgb> palette256;
    for (int i = 0; i < 256; ++i)
        palette256.push_back(qRgb(i, 255 - i, (i * 3) & 0xFF));
    const std::vector<QRgb> palette16(palette256.begin(), palette256.begin() + 16);
    const std::vector<QRgb> mono{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    const auto colour = [](int x, int y) { return qRgb(x * 20, y * 40, 100); };
    // Every pattern differs between the top and the bottom row, so a flipped picture shows.
    const auto corner = [](int x, int y) { return x == 0 || y == 0 ? 1 : 0; };
    const auto ramp16 = [](int x, int y) { return (x + 3 * y) % 16; };
    const auto ramp256 = [](int x, int y) { return (x * 7 + y * 31) % 256; };
    const auto runs = [](int x, int y) { return y < 2 ? 3 : (x < 6 ? 1 : 200); };

    struct Kind
    {
        const char* name;
        BmpSpec spec;
    };
    const std::vector<Kind> kinds{
        {"1-bit", {13, 5, 1, false, BmpCompression::None, mono, corner, {}}},
        {"1-bit top-down", {13, 5, 1, true, BmpCompression::None, mono, corner, {}}},
        {"4-bit", {11, 6, 4, false, BmpCompression::None, palette16, ramp16, {}}},
        {"4-bit top-down", {11, 6, 4, true, BmpCompression::None, palette16, ramp16, {}}},
        {"8-bit", {9, 7, 8, false, BmpCompression::None, palette256, ramp256, {}}},
        {"8-bit top-down", {9, 7, 8, true, BmpCompression::None, palette256, ramp256, {}}},
        {"8-bit run-length", {300, 5, 8, false, BmpCompression::Rle8, palette256, runs, {}}},
        {"24-bit", {7, 5, 24, false, BmpCompression::None, {}, {}, colour}},
        {"24-bit top-down", {7, 5, 24, true, BmpCompression::None, {}, {}, colour}},
        {"32-bit", {7, 5, 32, false, BmpCompression::None, {}, {}, colour}},
    };
    TempDir dir;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const BmpSpec& s = kind.spec;
        RunViewer(WriteMap(dir, MakeBmpFile(s)), [&](CMapDlg& viewer) {
            ASSERT_TRUE(viewer.HasMap());
            const QImage shown = viewer.Bitmap(id::ctl::MapPicture)->GetImage();
            ASSERT_EQ(shown.size(), QSize(s.width, s.height));
            int wrong = 0;
            for (int y = 0; y < s.height; ++y) {
                for (int x = 0; x < s.width; ++x) {
                    const QRgb want =
                        s.bitsPerPixel <= 8 ? s.palette[size_t(s.index(x, y))] : s.rgb(x, y);
                    wrong += (shown.pixel(x, y) & 0xFFFFFFu) != (want & 0xFFFFFFu);
                }
            }
            EXPECT_EQ(wrong, 0);
        });
    }
}

TEST(MapViewer, UnloadableFileOpensOnAnEmptyPicture)
{
    TempDir dir;
    // A header that claims 30000 x 30000 pixels of 24 bits, with a few bytes of pixels.
    QByteArray huge = MakeQuadrantMap(4, 4);
    huge.replace(18, 8, QByteArray::fromHex("3075000030750000"));
    // Pictures in the other formats Qt reads: the map file holds Windows bitmaps only.
    const auto saved = [](const char* format) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format)) << format;
        return bytes;
    };
    const QByteArray gif =
        QByteArray::fromHex("4749463839610100010080000000000000ffffff21f90401000000"
                            "002c00000000010001000002024401003b");
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"empty file", QByteArray()},
        {"not a bitmap", QByteArrayLiteral("This is not a picture of anything at all.")},
        {"header only", MakeQuadrantMap(40, 40).left(54)},
        {"absurd size", huge},
        {"PNG", saved("PNG")},
        {"JPEG", saved("JPEG")},
        {"ICO", saved("ICO")},
        {"XPM", saved("XPM")},
        {"GIF", gif},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        RunViewer(WriteMap(dir, bytes), [](CMapDlg& viewer) {
            EXPECT_FALSE(viewer.HasMap());
            // Nothing but white in the view.
            const QImage picture = GrabDisplay(QStringLiteral("map-empty.png"));
            EXPECT_EQ(
                picture.copy(0, kCaptionHeight, 230, 260).convertToFormat(QImage::Format_RGB32),
                [] {
                    QImage white(230, 260, QImage::Format_RGB32);
                    white.fill(Qt::white);
                    return white;
                }());
            EXPECT_FALSE(viewer.Bitmap(id::ctl::MapPicture)->HasImage());
            EXPECT_FALSE(viewer.GetScrollInfo(ScrollBar::Horizontal).enabled);
            EXPECT_FALSE(viewer.GetScrollInfo(ScrollBar::Vertical).enabled);
            const QPoint place = viewer.MapPlace();
            input::Key(vk::Right);
            input::Key(vk::Down);
            viewer.SendMessage(msg::VScroll, MakeScrollParam(sb::ThumbTrack, 10));
            EXPECT_EQ(viewer.MapPlace(), place);
            EXPECT_EQ(viewer.PositionX(), 0u);
            EXPECT_EQ(viewer.PositionY(), 0u);
        });
    }
    RunViewer(dir.File(QStringLiteral("missing.bmp")),
              [](CMapDlg& viewer) { EXPECT_FALSE(viewer.HasMap()); });
}

// Pixels a bitmap file does not supply are colour index 0 (black for 24 bits), the same on every
// load, never what the memory held before.
TEST(MapViewer, BitmapCutShortShowsDefinedPixels)
{
    BmpSpec truecolour;
    truecolour.width = truecolour.height = 100;
    truecolour.rgb = [](int, int) { return qRgb(0, 0, 255); };
    QByteArray cut = MakeBmpFile(truecolour);
    cut.truncate(54 + 300 * 60 + 100); // the 60 bottom rows and a little of the 61st

    BmpSpec topDown = truecolour;
    topDown.topDown = true;
    QByteArray cutTopDown = MakeBmpFile(topDown);
    cutTopDown.truncate(54 + 300 * 60 + 100); // the 60 top rows and a little of the 61st

    BmpSpec runs;
    runs.width = 40;
    runs.height = 20;
    runs.bitsPerPixel = 8;
    runs.compression = BmpCompression::Rle8;
    runs.palette = {qRgb(10, 20, 30), qRgb(0, 255, 0)};
    runs.index = [](int, int) { return 1; };
    QByteArray early = MakeBmpFile(runs);
    // End the run-length stream after the 5 bottom rows (4 bytes each: a run and an end-of-line).
    early.replace(14 + 40 + 8 + 5 * 4, 2, QByteArray("\0\1", 2));

    struct Case
    {
        const char* name;
        QByteArray bytes;
        QPoint missing, present;
        QRgb missingColour, presentColour;
    };
    const std::vector<Case> cases{
        {"24-bit file cut short", cut, {50, 10}, {50, 90}, qRgb(0, 0, 0), qRgb(0, 0, 255)},
        {"top-down 24-bit file cut short",
         cutTopDown,
         {50, 90},
         {50, 10},
         qRgb(0, 0, 0),
         qRgb(0, 0, 255)},
        {"run-length stream that ends early",
         early,
         {20, 2},
         {20, 18},
         qRgb(10, 20, 30),
         qRgb(0, 255, 0)},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int load = 0; load < 2; ++load) {
            RunViewer(WriteMap(dir, c.bytes), [&](CMapDlg& viewer) {
                ASSERT_TRUE(viewer.HasMap());
                const QImage shown = viewer.Bitmap(id::ctl::MapPicture)->GetImage();
                EXPECT_EQ(shown.pixel(c.missing) & 0xFFFFFFu, c.missingColour & 0xFFFFFFu);
                EXPECT_EQ(shown.pixel(c.present) & 0xFFFFFFu, c.presentColour & 0xFFFFFFu);
            });
        }
    }
}

} // namespace
} // namespace vt::test
