// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Extract.h"
#include "Inspect.h"
#include "Printable.h"
#include "Source.h"
#include "Staged.h"
#include "data/CountryDb.h"
#include "data/DbWriter.h"
#include "data/FactIndex.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#ifndef VANTOREL_VERSION
#error "VANTOREL_VERSION comes from the project version in CMakeLists.txt"
#endif

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kFault = 1; // a fault in a file or the source, or an inexact extract
constexpr int kUsage = 2; // wrong usage

// Arguments whose bytes Qt's file names cannot carry (not UTF-8) are opened by their bytes and
// reached through /proc/self/fd/N; each pair here is that path and the name shown for it.
std::vector<std::pair<QString, QString>>& StandIns()
{
    static std::vector<std::pair<QString, QString>> standIns;
    return standIns;
}

// A missing output folder whose name Qt cannot carry, by its decoded name and its bytes: made
// only once the command line is known to be right (OutputFolder), so that a usage error
// creates nothing, and removed again when the run fails while it is still empty.
struct PendingFolder
{
    QString decoded;
    QByteArray raw;
    bool made = false;
};

PendingFolder& Pending()
{
    static PendingFolder pending;
    return pending;
}

// The descriptor path for the file or folder `raw` names, kept open for the run; empty when it
// cannot be opened.
QString StandIn(const char* raw, const QString& decoded)
{
    const int fd = ::open(raw, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    const QString path = u"/proc/self/fd/"_s + QString::number(fd);
    StandIns().emplace_back(path, decoded);
    return path;
}

// The path the tool uses for argument `raw`: the decoded name when encoding it again gives the
// same bytes, else a descriptor path for the file or folder the bytes name. A name that cannot
// be opened keeps its decoded form, so the message about it names it; a missing -o folder is
// left to OutputFolder.
QString ArgumentPath(const char* raw, bool outputFolder)
{
    const QString decoded = QFile::decodeName(raw);
    if (QFile::encodeName(decoded) == QByteArrayView(raw))
        return decoded;
    const QString path = StandIn(raw, decoded);
    if (path.isEmpty() && outputFolder)
        Pending() = {decoded, QByteArray(raw)};
    return path.isEmpty() ? decoded : path;
}

// The output folder of a command line found right: a pending folder is made (an existing one or
// a failure shows when it is used) and reached through its descriptor.
QString OutputFolder(const QString& output)
{
    PendingFolder& pending = Pending();
    if (pending.raw.isEmpty() || output != pending.decoded)
        return output;
    pending.made = ::mkdir(pending.raw.constData(), 0777) == 0;
    const QString path = StandIn(pending.raw.constData(), pending.decoded);
    return path.isEmpty() ? output : path;
}

// `line` as printed: stand-in paths by the names they stand for, control characters escaped (a
// file name or a record may hold any of them).
QString Shown(QString line)
{
    for (const auto& [path, name] : StandIns())
        line.replace(path, name);
    return vt::vtdb::Printable(line);
}

// Results go to stdout, messages (each starting "vtdb: ") to stderr, one line each.
void Out(const QString& line)
{
    std::fputs(Shown(line).toLocal8Bit().constData(), stdout);
    std::fputc('\n', stdout);
}

void Message(const QString& line)
{
    std::fputs(Shown("vtdb: "_L1 + line).toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
}

// Why `path` cannot be read as a data file, in the system's words; empty when it can.
QString OpenProblem(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    struct stat st
    {
    };
    QString problem;
    if (::fstat(fd, &st) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    else if (S_ISDIR(st.st_mode))
        problem = QString::fromLocal8Bit(std::strerror(EISDIR));
    else if (!S_ISREG(st.st_mode))
        problem = u"not a regular file"_s;
    ::close(fd);
    return problem;
}

struct Command
{
    const char* name;
    const char* arguments; // the usage line after "vtdb NAME [options]"
    const char* description;
    bool output;  // takes -o/--output DIR
    bool nameOpt; // takes --name NAME
};

constexpr Command kCommands[] = {
    {"build", "SOURCE_DIR",
     "Writes VT<NAME>Data.cdb, VT<NAME>Maps.cdb and, when the source has flags,\n"
     "VT<NAME>Flags.cdb into DIR from a source folder (docs/source-format.md).\n"
     "NAME defaults to the name in SOURCE_DIR/database.txt, else World. Faults in\n"
     "the source are reported as FILE:LINE: message and nothing is written.",
     true, true},
    {"info", "FILE...",
     "What each file is, its counts, sizes and record statistics. Exit status 1 when a\n"
     "file is not a database or holds faulty records.",
     false, false},
    {"verify", "FILE...",
     "Checks every table entry, span and record; prints one line per fault naming the\n"
     "table, the entry and the offset. Exit status 1 on any fault, 0 when clean.",
     false, false},
    {"extract", "FILE...",
     "Writes a country database, its map database and its flags file (at most one of\n"
     "each) back into the source layout in DIR (empty or absent). Reports content the\n"
     "layout cannot hold; building DIR again then gives files whose every record\n"
     "decompresses to the original's. Exit status 1 when content was lost.",
     true, false},
    {"search", "FILE WORD...",
     "Prints one line per data screen of the country database FILE on which every WORD\n"
     "begins a word, as the program's Search Facts finds them (case and accents\n"
     "ignored): \"Country: Subcategory: ...text around the first match...\". Exit\n"
     "status 1 when nothing matches or FILE is not a country database.",
     false, false},
};

const Command* FindCommand(const QString& name)
{
    for (const Command& c : kCommands)
        if (name == QLatin1StringView(c.name))
            return &c;
    return nullptr;
}

// "build, info, verify, extract, search"
QString ToList()
{
    QStringList names;
    for (const Command& c : kCommands)
        names.append(QLatin1StringView(c.name));
    return names.join(u", "_s);
}

// `text` as lines of at most `width` characters after `indent`, broken between words.
QString Wrapped(const QString& text, qsizetype width, const QString& indent)
{
    QString out, line;
    for (const QString& word : text.simplified().split(u' ')) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            out += indent + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : u" "_s) + word;
    }
    return out + indent + line + u'\n';
}

QString MainHelp()
{
    QString text = u"Usage: vtdb COMMAND [options] [--] ARGUMENTS\n"
                   "Builds, inspects, verifies and extracts Vantorel data files.\n\nCommands:\n"_s;
    for (const Command& c : kCommands) {
        text += u"  vtdb "_s + QLatin1StringView(c.name) + u' ' + QLatin1StringView(c.arguments);
        if (c.output)
            text += u" -o DIR"_s;
        if (c.nameOpt)
            text += u" [--name NAME]"_s;
        text += u'\n' + Wrapped(QString::fromLatin1(c.description), 80 - 6, u"      "_s);
    }
    text += u"\nOptions:\n"
            "  -h, --help     This help; vtdb help COMMAND for one command.\n"
            "  --version      The version.\n\n"
            "A country database is told from a map database by its name (VT*Data.cdb,\n"
            "VT*Maps.cdb, VT*Flags.cdb) or else by its content. Exit status: 0 success,\n"
            "1 a fault in a file or the source, 2 wrong usage.\n"_s;
    return text;
}

// The parsed arguments of one command.
struct Parsed
{
    QStringList files;
    QString output;
    QString name;
};

// Parses `args` (the words after the command) for `command`. Returns an exit status when the
// run ends here (help, or wrong usage with its message printed).
std::optional<int> ParseCommand(const Command& command, const QStringList& args, Parsed& out)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(command.description));
    const QCommandLineOption help({u"h"_s, u"help"_s}, u"This help."_s);
    const QCommandLineOption output({u"o"_s, u"output"_s}, u"The folder to write into."_s,
                                    u"DIR"_s);
    const QCommandLineOption name(u"name"_s, u"The database name (letters, digits, - and _)."_s,
                                  u"NAME"_s);
    parser.addOption(help);
    if (command.output)
        parser.addOption(output);
    if (command.nameOpt)
        parser.addOption(name);
    parser.addPositionalArgument(QString::fromLatin1(command.arguments), QString());
    const QString self = u"vtdb "_s + QLatin1StringView(command.name);
    auto usage = [&](const QString& problem) {
        Message(QLatin1StringView(command.name) + u": " + problem);
        Message(u"try '"_s + self + u" --help'");
        return kUsage;
    };
    if (!parser.parse(QStringList{u"vtdb"_s} + args))
        return usage(parser.errorText());
    if (parser.isSet(help)) {
        // The parser names the program by its path only; the command belongs after it.
        QString text = parser.helpText();
        text = u"Usage: "_s + self + u" [options] [--] " + QLatin1StringView(command.arguments) +
               text.mid(text.indexOf(u'\n'));
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    for (const QCommandLineOption* option : {&output, &name}) {
        if ((option == &output && !command.output) || (option == &name && !command.nameOpt))
            continue;
        if (parser.values(*option).size() > 1)
            return usage(u"--"_s + option->names().constLast() + u" given more than once");
        if (parser.isSet(*option) && parser.value(*option).isEmpty())
            return usage(u"--"_s + option->names().constLast() + u" needs a non-empty value");
    }
    out.files = parser.positionalArguments();
    if (command.output) {
        out.output = parser.value(output);
        if (out.output.isEmpty())
            return usage(u"-o DIR (--output=DIR) is required"_s);
    }
    if (command.nameOpt)
        out.name = parser.value(name);
    const bool single = QLatin1StringView(command.arguments) == "SOURCE_DIR"_L1;
    if (out.files.isEmpty() || (single && out.files.size() != 1))
        return usage(single ? u"takes one SOURCE_DIR"_s : u"takes one or more FILEs"_s);
    return std::nullopt;
}

int Build(const Parsed& p)
{
    if (!p.name.isEmpty() && !vt::vtdb::IsValidDatabaseName(p.name)) {
        Message(u"build: --name may hold only letters, digits, '-' and '_'"_s);
        return kUsage;
    }
    QStringList errors;
    const auto source = vt::vtdb::ReadSourceFolder(p.files[0], &errors);
    if (!source) {
        for (const QString& e : errors)
            Message(e);
        return kFault;
    }
    QString name = p.name;
    if (name.isEmpty())
        name = source->name.isEmpty() ? QString::fromUtf16(vt::vtdb::kDefaultDatabaseName)
                                      : source->name;
    vt::vtdb::CMadeFolders made(p.output);
    if (const QString problem = made.Make(); !problem.isEmpty()) {
        Message(problem);
        return kFault;
    }
    const QDir out(p.output);
    const QString dataPath = out.filePath(vt::DbFileName(name, vt::DbFile::Data));
    const QString mapsPath = out.filePath(vt::DbFileName(name, vt::DbFile::Maps));
    const QString flagsPath = out.filePath(vt::DbFileName(name, vt::DbFile::Flags));
    const bool flags = vt::HasFlags(source->database);
    // Refused before anything is written, so that a refusal leaves no file of a half build.
    for (const QString& path : {dataPath, mapsPath, flags ? flagsPath : QString()}) {
        if (const QString problem = path.isEmpty() ? QString() : vt::OutputProblem(path);
            !problem.isEmpty()) {
            Message(path + u": " + problem);
            return kFault;
        }
    }
    // Every file is written before any takes its name: a failure leaves the folder as it was.
    using Builder = std::optional<QByteArray> (*)(const vt::DatabaseSource&, QString*);
    std::vector<std::pair<QString, Builder>> outputs = {{dataPath, &vt::BuildCountryDb},
                                                        {mapsPath, &vt::BuildMapDb}};
    if (flags)
        outputs.emplace_back(flagsPath, &vt::BuildFlagDb);
    vt::vtdb::CStagedFiles staged;
    QString error;
    for (const auto& [path, build] : outputs) {
        const std::optional<QByteArray> bytes = build(source->database, &error);
        if (!bytes || !staged.Stage(path, *bytes, &error)) {
            Message(error);
            return kFault;
        }
    }
    if (!staged.Commit(&error)) {
        Message(error);
        return kFault;
    }
    made.Keep();
    Out(QStringLiteral("%1: %2 countries, %3 bytes")
            .arg(dataPath)
            .arg(source->database.countries.size())
            .arg(QFileInfo(dataPath).size()));
    Out(QStringLiteral("%1: %2 bytes").arg(mapsPath).arg(QFileInfo(mapsPath).size()));
    if (flags) {
        Out(QStringLiteral("%1: %2 bytes").arg(flagsPath).arg(QFileInfo(flagsPath).size()));
    } else if (QFileInfo(flagsPath).isFile()) {
        // A flags file left from an earlier build would give this database other flags.
        if (!QFile::remove(flagsPath)) {
            Message(flagsPath + u": the source has no flags, and this older file cannot be "
                                u"removed");
            return kFault;
        }
        Out(flagsPath + u": removed (the source has no flags)");
    }
    return 0;
}

int Info(const Parsed& p)
{
    int status = 0;
    for (const QString& path : p.files) {
        if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
            Message(path + u": " + problem);
            status = kFault;
            continue;
        }
        bool sound = true;
        const auto kind = vt::vtdb::GuessKind(path);
        const QStringList lines = kind == vt::vtdb::FileKind::CountryDb
                                      ? vt::vtdb::InfoCountryDb(path, &sound)
                                      : vt::vtdb::InfoMapDb(path, std::nullopt, kind, &sound);
        if (!sound && lines.size() == 1) {
            Message(lines[0]); // not a database at all: the one line is the reason
            status = kFault;
            continue;
        }
        for (const QString& line : lines)
            Out(line);
        if (!sound) {
            Message(path + u": faulty (vtdb verify lists the faults)");
            status = kFault;
        }
    }
    return status;
}

int Verify(const Parsed& p)
{
    int status = 0;
    for (const QString& path : p.files) {
        if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
            Message(path + u": " + problem);
            status = kFault;
            continue;
        }
        const auto kind = vt::vtdb::GuessKind(path);
        const QStringList faults = kind == vt::vtdb::FileKind::CountryDb
                                       ? vt::vtdb::VerifyCountryDb(path)
                                       : vt::vtdb::VerifyMapDb(path, std::nullopt, kind);
        for (const QString& fault : faults)
            Out(path + u": " + fault);
        if (faults.isEmpty())
            Out(path + u": clean");
        else
            status = kFault;
    }
    return status;
}

int Extract(const Parsed& p)
{
    for (const QString& path : p.files) {
        if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
            Message(path + u": " + problem);
            return kFault;
        }
    }
    // The folder is empty or absent (else ExtractDatabase refuses it), so a failed extract
    // takes back everything in it: what it wrote, and the folders it made.
    const QDir out(p.output);
    constexpr QDir::Filters kAll =
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const bool fresh = !out.exists() || out.isEmpty(kAll);
    vt::vtdb::CMadeFolders made(p.output);
    if (const QString problem = made.Make(); !problem.isEmpty()) {
        Message(problem);
        return kFault;
    }
    const vt::vtdb::ExtractResult result = vt::vtdb::ExtractDatabase(p.files, p.output);
    for (const QString& e : result.errors)
        Message(e);
    if (!result.errors.isEmpty() && fresh) {
        for (const QFileInfo& entry : QDir(p.output).entryInfoList(kAll)) {
            if (entry.isDir() && !entry.isSymLink())
                QDir(entry.filePath()).removeRecursively();
            else
                QFile::remove(entry.filePath());
        }
        return kFault;
    }
    made.Keep();
    for (const QString& loss : result.losses)
        Message(u"not exact: "_s + loss);
    for (const QString& note : result.notes)
        Out(note);
    return result.errors.isEmpty() && result.losses.isEmpty() ? 0 : kFault;
}

// Up to `side` characters of `text` on either side of its first match, on one line.
QString Excerpt(const QString& text, const QStringList& words, qsizetype side = 30)
{
    const std::optional<vt::fact::TextRange> match = vt::fact::FirstMatch(text, words);
    if (!match)
        return {};
    const qsizetype start = std::max<qsizetype>(0, match->start - side);
    const qsizetype end = std::min(text.size(), match->start + match->length + side);
    QString excerpt = text.mid(start, end - start).simplified();
    return (start > 0 ? u"..."_s : QString()) + excerpt +
           (end < text.size() ? u"..."_s : QString());
}

int Search(const Parsed& p)
{
    if (p.files.size() < 2) {
        Message(u"search: give a FILE and at least one WORD"_s);
        return kUsage;
    }
    const QString path = p.files[0];
    if (const QString problem = OpenProblem(path); !problem.isEmpty()) {
        Message(path + u": " + problem);
        return kFault;
    }
    vt::CCountryDb db(path);
    if (db.Open() == 0) {
        Message(path + u": not a country database"_s);
        return kFault;
    }
    vt::CFactIndex index;
    index.Build(db);
    const QString query = p.files.mid(1).join(u' ');
    const QStringList words = vt::fact::QueryWords(query);
    const QStringList names = db.ReadCountryNames();
    QStringList subcategories;
    for (const vt::TreeCategory& category : db.ReadTree())
        subcategories += category.subcategoryNames;
    const std::vector<vt::FactHit> hits = index.Find(query);
    for (const vt::FactHit& hit : hits) {
        const QString text =
            vt::fact::VisibleText(db.ReadDataText(db.DataRecordSpan(hit.country, hit.subcategory)));
        const QString line = names.value(hit.country - 1) + u": " +
                             subcategories.value(hit.subcategory - 1) + u": " +
                             Excerpt(text, words);
        Out(line.normalized(QString::NormalizationForm_C));
    }
    return hits.empty() ? kFault : 0;
}

int Run(const QStringList& args)
{
    if (args.isEmpty()) {
        Message(u"no command; try 'vtdb --help'"_s);
        return kUsage;
    }
    const QString& first = args[0];
    if (first == u"help" && args.size() > 1) {
        // vtdb help COMMAND: that command's help.
        const Command* command = args.size() == 2 ? FindCommand(args[1]) : nullptr;
        if (!command) {
            Message(u"help takes one command: "_s + ToList() + u"; try 'vtdb --help'");
            return kUsage;
        }
        Parsed unused;
        return ParseCommand(*command, {u"--help"_s}, unused).value_or(0);
    }
    if (first == u"-h" || first == u"--help" || first == u"help") {
        std::fputs(MainHelp().toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (first == u"--version") {
        Out(u"vtdb " VANTOREL_VERSION ""_s);
        return 0;
    }
    const Command* command = FindCommand(first);
    if (!command) {
        Message((first.startsWith(u'-') ? u"unknown option "_s : u"unknown command "_s) + first +
                u"; try 'vtdb --help'");
        return kUsage;
    }
    Parsed parsed;
    if (const auto done = ParseCommand(*command, args.mid(1), parsed))
        return *done;
    if (command->output)
        parsed.output = OutputFolder(parsed.output);
    const QLatin1StringView name(command->name);
    if (name == "build"_L1)
        return Build(parsed);
    if (name == "info"_L1)
        return Info(parsed);
    if (name == "verify"_L1)
        return Verify(parsed);
    if (name == "search"_L1)
        return Search(parsed);
    return Extract(parsed);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // File names are bytes: decoded as the system decodes them (QFile::decodeName), and those
    // that do not survive the round trip reached by their bytes (ArgumentPath). Option words
    // are ASCII, so only values and operands can be such names.
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        const bool folder = i > 1 && (std::strcmp(argv[i - 1], "-o") == 0 ||
                                      std::strcmp(argv[i - 1], "--output") == 0);
        args.append(ArgumentPath(argv[i], folder));
    }
    int status = Run(args);
    if (status != 0 && Pending().made)
        ::rmdir(Pending().raw.constData()); // only while empty
    // A result that did not reach its reader is a failure (vtdb info X >/dev/full).
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int error = errno;
        Message(u"cannot write the output: "_s + QString::fromLocal8Bit(std::strerror(error)));
        if (status == 0)
            status = kFault;
    }
    return status;
}
