// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Extract.h"
#include "Inspect.h"
#include "Source.h"
#include "data/DbWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char kUsage[] =
    "usage: vtdb build SOURCE_DIR -o OUT_DIR [--name NAME] | info FILE... | verify FILE... | "
    "extract FILE... -o DIR | --help\n";

constexpr const char kHelp[] =
    "vtdb: builds, inspects, verifies and extracts Vantorel data files.\n"
    "\n"
    "  vtdb build SOURCE_DIR -o OUT_DIR [--name NAME]\n"
    "      Writes VT<NAME>Data.cdb and VT<NAME>Maps.cdb from a source folder (see\n"
    "      docs/source-format.md). NAME defaults to the name in SOURCE_DIR/database.txt,\n"
    "      else World. Faults in the source are reported as FILE:LINE: message.\n"
    "  vtdb info FILE...\n"
    "      What each file is, its counts, sizes and record statistics.\n"
    "  vtdb verify FILE...\n"
    "      Checks every table entry, span and record; prints one line per fault naming the\n"
    "      table, the entry and the offset. Exit status 1 on any fault, 0 when clean.\n"
    "  vtdb extract FILE... -o DIR\n"
    "      Writes a country database and/or a map database back into the source layout in\n"
    "      DIR (empty or absent). Reports what the layout cannot hold exactly; building DIR\n"
    "      again then gives byte-identical files. Exit status 1 when anything was lost.\n"
    "\n"
    "A country database is told from a map database by its name (VT*Data.cdb,\n"
    "VT*Maps.cdb) or else by its content. Exit status 2: wrong usage.\n";

void Print(std::FILE* stream, const QString& line)
{
    std::fputs(line.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
}

int Usage(const QString& problem)
{
    Print(stderr, u"vtdb: "_s + problem);
    std::fputs(kUsage, stderr);
    return 2;
}

// Splits "-o DIR" (and "--name NAME") out of the arguments; false on a repeated or dangling
// option or an unknown one.
struct Options
{
    QStringList positional;
    QString output;
    QString name;
    QString problem;
};

Options Parse(const QStringList& args, bool allowName)
{
    Options o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"-o" || a == u"--output" || (allowName && a == u"--name")) {
            QString& slot = a == u"--name" ? o.name : o.output;
            if (i + 1 >= args.size() || !slot.isEmpty()) {
                o.problem = a + u" needs one value";
                return o;
            }
            slot = args[++i];
            if (slot.isEmpty()) {
                o.problem = a + u" needs a non-empty value";
                return o;
            }
        } else if (a.startsWith(u'-') && a.size() > 1) {
            o.problem = u"unknown option "_s + a;
            return o;
        } else {
            o.positional.append(a);
        }
    }
    return o;
}

int Build(const QStringList& args)
{
    const Options o = Parse(args, true);
    if (!o.problem.isEmpty())
        return Usage(o.problem);
    if (o.positional.size() != 1 || o.output.isEmpty())
        return Usage(u"build takes one SOURCE_DIR and -o OUT_DIR"_s);
    if (!o.name.isEmpty() && !vt::vtdb::IsValidDatabaseName(o.name))
        return Usage(u"--name may hold only letters, digits, '-' and '_'"_s);
    QStringList errors;
    const auto source = vt::vtdb::ReadSourceFolder(o.positional[0], &errors);
    if (!source) {
        for (const QString& e : errors)
            Print(stderr, e);
        return 1;
    }
    QString name = o.name;
    if (name.isEmpty())
        name = source->name.isEmpty() ? QString::fromUtf16(vt::vtdb::kDefaultDatabaseName)
                                      : source->name;
    if (!QDir().mkpath(o.output)) {
        Print(stderr, o.output + u": cannot be created");
        return 1;
    }
    const QDir out(o.output);
    const QString dataPath = out.filePath(u"VT"_s + name + u"Data.cdb");
    const QString mapsPath = out.filePath(u"VT"_s + name + u"Maps.cdb");
    QString error;
    if (!vt::WriteCountryDb(source->database, dataPath, &error) ||
        !vt::WriteMapDb(source->database, mapsPath, &error)) {
        Print(stderr, error);
        return 1;
    }
    Print(stdout, QStringLiteral("%1: %2 countries, %3 bytes")
                      .arg(dataPath)
                      .arg(source->database.countries.size())
                      .arg(QFileInfo(dataPath).size()));
    Print(stdout, QStringLiteral("%1: %2 bytes").arg(mapsPath).arg(QFileInfo(mapsPath).size()));
    return 0;
}

int Info(const QStringList& args)
{
    const Options o = Parse(args, false);
    if (!o.problem.isEmpty())
        return Usage(o.problem);
    if (o.positional.isEmpty() || !o.output.isEmpty())
        return Usage(u"info takes one or more FILEs"_s);
    int status = 0;
    for (const QString& path : o.positional) {
        if (!QFileInfo(path).isFile()) {
            Print(stderr, path + u": not a file");
            status = 1;
            continue;
        }
        const QStringList lines = vt::vtdb::GuessKind(path) == vt::vtdb::FileKind::CountryDb
                                      ? vt::vtdb::InfoCountryDb(path)
                                      : vt::vtdb::InfoMapDb(path);
        for (const QString& line : lines)
            Print(stdout, line);
    }
    return status;
}

int Verify(const QStringList& args)
{
    const Options o = Parse(args, false);
    if (!o.problem.isEmpty())
        return Usage(o.problem);
    if (o.positional.isEmpty() || !o.output.isEmpty())
        return Usage(u"verify takes one or more FILEs"_s);
    int status = 0;
    for (const QString& path : o.positional) {
        QStringList faults;
        if (!QFileInfo(path).isFile())
            faults.append(u"file cannot be opened"_s);
        else
            faults = vt::vtdb::GuessKind(path) == vt::vtdb::FileKind::CountryDb
                         ? vt::vtdb::VerifyCountryDb(path)
                         : vt::vtdb::VerifyMapDb(path);
        for (const QString& fault : faults)
            Print(stdout, path + u": " + fault);
        if (faults.isEmpty())
            Print(stdout, path + u": clean");
        else
            status = 1;
    }
    return status;
}

int Extract(const QStringList& args)
{
    const Options o = Parse(args, false);
    if (!o.problem.isEmpty())
        return Usage(o.problem);
    if (o.positional.isEmpty() || o.output.isEmpty())
        return Usage(u"extract takes one or more FILEs and -o DIR"_s);
    const vt::vtdb::ExtractResult result = vt::vtdb::ExtractDatabase(o.positional, o.output);
    for (const QString& e : result.errors)
        Print(stderr, e);
    for (const QString& loss : result.losses)
        Print(stderr, u"not exact: "_s + loss);
    return result.errors.isEmpty() && result.losses.isEmpty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty())
        return Usage(u"no command"_s);
    const QString command = args.takeFirst();
    if (command == u"--help" || command == u"-h" || command == u"help") {
        std::fputs(kHelp, stdout);
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == u"build")
        return Build(args);
    if (command == u"info")
        return Info(args);
    if (command == u"verify")
        return Verify(args);
    if (command == u"extract")
        return Extract(args);
    return Usage(u"unknown command "_s + command);
}
