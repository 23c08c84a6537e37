// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Memory as screens come and go: a country screen opened, drawn and closed, and a message box
// shown, drawn and answered, COUNT times each after a warm-up of 50; prints how much the
// resident set grew over each run. Runs on any platform plugin (offscreen, or X with its
// enlargement).
//   vt_screen_memory [COUNT]       (default 1000)

#include "Fixture.h"

#include "country/CountryDlg.h"
#include "data/CountryDb.h"
#include "marks/HistoryStore.h"
#include "platform/Application.h"
#include "platform/Device.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/TestAccess.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <functional>

namespace {

using namespace vt;

// The resident set in KB, from /proc/self/status.
long ResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Runs `once` `count` times; the growth of the resident set over the run, in KB.
long Growth(int count, const std::function<void(int)>& once)
{
    const long before = ResidentKb();
    for (int i = 0; i < count; ++i) {
        once(i);
        // What the program's own event loop does between two screens: the widgets of the one
        // that went are deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents();
    return ResidentKb() - before;
}

int Measure(QCoreApplication& app, int count)
{
    QTemporaryDir dir;
    const bench::BenchDb files = bench::MakeBenchDb(dir.path(), 4);
    CCountryDb db(files.dataPath);
    if (db.Open() == 0) {
        std::fprintf(stderr, "the benchmark database cannot be opened\n");
        return 1;
    }
    // The home screen's lists, as the country screen gets them (the screen itself need not run).
    CDialog home(102);
    CListBox& countries = *home.ListBox(1001);
    for (const QString& name : db.ReadCountryNames())
        countries.AddString(name);
    HistoryStore store;

    // Each screen and box is painted on the display before it goes.
    const auto countryScreen = [&](int i) {
        CCountryDlg screen;
        const int row = i % countries.GetCount();
        screen.SetStartInfo(row, countries.GetText(row), countries, *home.ListBox(1025),
                            *home.ListBox(1023));
        screen.SetDatabase(db);
        screen.SetHistoryStore(&store);
        QTimer::singleShot(0, &app, [&screen] {
            TestAccess::TopLevel()->repaint();
            screen.PerformOK();
        });
        screen.DoModal();
    };
    const auto messageBox = [&](int i) {
        QTimer::singleShot(0, &app, [] {
            TestAccess::TopLevel()->repaint();
            AnswerCurrentMessageBox(IDOK);
        });
        MessageBox(QStringLiteral("Word 'Population' copied %1").arg(i), QStringLiteral("Copy"),
                   i % 2 ? MbButtons::Ok : MbButtons::OkCancel, MbIcon::Information);
    };

    constexpr int kWarmUp = 50;
    Growth(kWarmUp, countryScreen);
    Growth(kWarmUp, messageBox);
    const long screensKb = Growth(count, countryScreen);
    const long boxesKb = Growth(count, messageBox);
    std::printf("%d country screens: %+ld KB\n%d message boxes: %+ld KB\n", count, screensKb, count,
                boxesKb);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    vt::Application app(argc, argv);
    const int result = Measure(app, argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000);
    vt::Device::Reset(); // the display goes before the application object
    return result;
}
