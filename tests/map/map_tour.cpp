// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// A walk through the map viewer for people to look at (not a test): opens maps of several sizes
// from a fixture database, and the largest map of a real database when one is given, moves them
// with the arrow keys and the scroll bars and saves the display after each step.
//
//   map_tour OUT_FOLDER [FOLDER_WITH_VT*Data.cdb_AND_VT*Maps.cdb]

#include "MapTestSupport.h"
#include "platform/TestAccess.h"
#include "support/FixtureDb.h"

#include "data/CountryDb.h"
#include "data/MapDb.h"
#include "map/MapDlg.h"
#include "map/ShowCountryMap.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/Input.h"
#include "platform/Platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

namespace {

using namespace vt;

class COwnerDlg final : public CDialog
{
public:
    COwnerDlg() : CDialog(129) {}
};

QString outFolder;

void Grab(CMapDlg& viewer, const QString& name, const QString& step)
{
    const QString file = QDir(outFolder).filePath(name + u'-' + step + u".png");
    Device::Instance().GrabToFile(file);
    std::printf("%-44s position %2u,%2u  map at (%d, %d)\n", qPrintable(QFileInfo(file).fileName()),
                viewer.PositionX(), viewer.PositionY(), viewer.MapPlace().x(),
                viewer.MapPlace().y());
}

// Drives the viewer in front through keys and bar taps, grabbing after each step.
void Tour(const QString& name)
{
    auto* viewer = dynamic_cast<CMapDlg*>(Device::Instance().Front());
    if (!viewer)
        return;
    std::printf("%s: %dx%d, pages %d x %d\n", qPrintable(name), viewer->MapSize().width(),
                viewer->MapSize().height(), viewer->PagesX(), viewer->PagesY());
    const QPoint origin = TestAccess::ClientToDisplay(*viewer, {0, 0});
    const QSize client = viewer->ClientRect().size();
    Grab(*viewer, name, u"0-start"_qs);
    input::Key(vk::Right);
    Grab(*viewer, name, u"1-right"_qs);
    input::Key(vk::Down);
    Grab(*viewer, name, u"2-down"_qs);
    input::Key(vk::Down);
    Grab(*viewer, name, u"3-down"_qs);
    input::Key(vk::Left);
    Grab(*viewer, name, u"4-left"_qs);
    // The vertical bar's down arrow (line request) and page area, the horizontal bar's page area.
    input::Tap(origin + QPoint(client.width() + 5, client.height() - 4));
    Grab(*viewer, name, u"5-vbar-line-down"_qs);
    input::Tap(origin + QPoint(client.width() + 5, client.height() - 30));
    Grab(*viewer, name, u"6-vbar-page"_qs);
    input::Tap(origin + QPoint(client.width() - 30, client.height() + 4));
    Grab(*viewer, name, u"7-hbar-page"_qs);
    input::Key(vk::Up);
    Grab(*viewer, name, u"8-up"_qs);
    viewer->PerformOK();
}

void Show(const QString& dataPath, int index, const QString& name)
{
    CCountryDb db(dataPath);
    db.Open();
    COwnerDlg owner;
    QTimer::singleShot(0, [name] { Tour(name); });
    ShowCountryMap(owner, db, index);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: map_tour OUT_FOLDER [DATABASE_FOLDER]\n");
        return 2;
    }
    outFolder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outFolder);
    QTemporaryDir tmp;

    DatabaseSource source = test::FixtureSource();
    const struct
    {
        const char* name;
        int width, height;
    } maps[]{
        {"small", 100, 80}, {"460x520", 460, 520}, {"700-wide", 700, 300}, {"tall", 160, 3000}};
    source.countries.resize(std::size(maps));
    for (size_t i = 0; i < std::size(maps); ++i) {
        source.countries[i].name = QByteArray(maps[i].name);
        source.countries[i].map = test::MakeQuadrantMap(maps[i].width, maps[i].height);
    }
    const test::FixtureFiles files = test::MakeFixtureDb(tmp.filePath(u"db"_qs), source);
    {
        test::ScopedDataPlaces places(
            {.programFolder = tmp.filePath(u"db"_qs), .runtimeFolder = tmp.filePath(u"run"_qs)});
        for (size_t i = 0; i < std::size(maps); ++i)
            Show(files.dataPath, int(i), QString::fromLatin1(maps[i].name));
    }

    if (argc >= 3) {
        const QString folder = QString::fromLocal8Bit(argv[2]);
        test::ScopedDataPlaces places(
            {.programFolder = folder, .runtimeFolder = tmp.filePath(u"run"_qs)});
        CCountryDb db;
        const int n = db.Open();
        const QString mapsPath = FindDataFile(DbFilePattern(DbFile::Maps));
        int largest = -1;
        qint64 largestArea = 0;
        QSize largestSize;
        for (int k = 1; k <= n; ++k) {
            const QString bmp = tmp.filePath(u"probe.bmp"_qs);
            CMapDb::DecodeMap(mapsPath, k, n, bmp);
            const QImage image = LoadBitmapFile(bmp);
            if (qint64(image.width()) * image.height() > largestArea) {
                largestArea = qint64(image.width()) * image.height();
                largest = k - 1;
                largestSize = image.size();
            }
        }
        if (largest >= 0) {
            std::printf("largest map of %d: country %d, %dx%d\n", n, largest + 1,
                        largestSize.width(), largestSize.height());
            Show(db.Locate(), largest, u"world-largest"_qs);
        }
    }
    Device::Reset();
    return 0;
}
