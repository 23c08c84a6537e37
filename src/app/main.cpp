// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "app/App.h"

#include <QCommandLineParser>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#ifndef VANTOREL_VERSION
#error "VANTOREL_VERSION comes from the project version in CMakeLists.txt"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

// Prints `text` to standard output: 0, or 1 with a message when it did not reach its reader
// (vantorel --help >/dev/full).
int Print(const QByteArray& text)
{
    std::fputs(text.constData(), stdout);
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    std::fprintf(stderr, "vantorel: cannot write the output: %s\n", std::strerror(errno));
    return 1;
}

// The program's own options, read before any window exists (so --help and --version work
// without a display). The options Qt's application object takes for itself (-platform,
// -style, …) are accepted and left to it. Returns the exit status when the run ends here.
std::optional<int> ReadArguments(int argc, char** argv)
{
    QStringList args{u"vantorel"_s};
    for (int i = 1; i < argc; ++i)
        args.append(QFile::decodeName(argv[i]));
    QCommandLineParser parser;
    // Qt's own options are single-dash words ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        u"An offline country reference. Data files are looked up beside the program, in\n"
        "the installed data folder and in the user's data folder (see vantorel(1) and\n"
        "README)."_s);
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"This help."_s);
    const QCommandLineOption version(u"version"_s, u"The version."_s);
    parser.addOption(help);
    parser.addOption(version);
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "display",
                             "geometry", "style", "stylesheet", "session", "title", "name"}) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), u"VALUE"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : {"reverse", "nograb", "dograb", "sync", "widgetcount"}) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    if (!parser.parse(args)) {
        std::fprintf(stderr, "vantorel: %s (try 'vantorel --help')\n",
                     qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        text = u"Usage: vantorel [options]"_s + text.mid(text.indexOf(u'\n'));
        return Print(text.toLocal8Bit());
    }
    if (parser.isSet(version))
        return Print("vantorel " VANTOREL_VERSION "\n");
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "vantorel: unknown argument '%s' (try 'vantorel --help')\n",
                     qPrintable(parser.positionalArguments().constFirst()));
        return 2;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    if (const std::optional<int> done = ReadArguments(argc, argv))
        return *done;
    vt::CCountryGuideApp app;
    return app.Run(argc, argv);
}
