// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// vtdb and hostile names: names in a source folder are matched whole, names that are not UTF-8
// are reported, control characters never reach the terminal, and an output that is a symbolic
// link is not written through.
#include "Printable.h"
#include "Source.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace Qt::Literals::StringLiterals;
using vt::test::TempDir;

// Writes `bytes` to the file whose path is `relative` (raw bytes, any name) under `root`,
// making its folders.
void WriteRawName(const QString& root, const QByteArray& relative, const QByteArray& bytes)
{
    const QByteArray path = QFile::encodeName(root) + '/' + relative;
    for (qsizetype slash = path.indexOf('/', QFile::encodeName(root).size()); slash >= 0;
         slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0755);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0) << path.constData();
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
}

// Removes the file at `relative` under `root` and the folders above it that are left empty
// (the temporary folder's own clean-up skips names that are not UTF-8).
void RemoveRawName(const QString& root, const QByteArray& relative)
{
    QByteArray path = QFile::encodeName(root) + '/' + relative;
    ::unlink(path.constData());
    for (qsizetype slash = path.lastIndexOf('/'); slash > QFile::encodeName(root).size();
         slash = path.lastIndexOf('/')) {
        path.truncate(slash);
        ::rmdir(path.constData());
    }
}

QString MakeSource(const TempDir& dir)
{
    const QString root = dir.File(u"source"_s);
    WriteRawName(root, "countries.txt", "AA\tFirst\nBB\tSecond\n");
    WriteRawName(root, "categories.txt", "Geography\n  Area\n");
    WriteRawName(root, "data/001/001.html", "the real text");
    WriteRawName(root, "maps/001.bmp", "BMreal");
    return root;
}

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun Vtdb(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(VTDB_PATH), args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// An entry whose name only begins like an expected one (a line break, a blank or a byte that is
// not UTF-8 after it) is reported by its name and never read in place of the real one.
TEST(VtdbNames, NamesAreMatchedWholeAndNonUtf8NamesReported)
{
    const struct
    {
        const char* what;
        QByteArray entry;
        QString reported; // in the error, after the source folder
        QString why;
    } cases[] = {
        {"a data text ending in a line break", "data/001/001.html\n", u"/data/001/001.html\n"_s,
         u"expected a file 001.html"_s},
        {"a data text ending in a blank", "data/001/001.html ", u"/data/001/001.html "_s,
         u"expected a file 001.html"_s},
        {"a country folder ending in a line break", "data/001\n/001.html", u"/data/001\n"_s,
         u"expected a folder 001"_s},
        {"a map ending in a line break", "maps/001.bmp\n", u"/maps/001.bmp\n"_s,
         u"expected a file 001.bmp"_s},
        {"a data text with a byte that is not UTF-8", "data/001/001.html\xff",
         u"/data/001/001.html\\xff"_s, u"a name that is not UTF-8"_s},
        {"a country folder that is not UTF-8", "data/\xe9\x30\x31/001.html", u"/data/\\xe901"_s,
         u"a name that is not UTF-8"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const QString root = MakeSource(dir);
        WriteRawName(root, c.entry, "BMthe impostor");
        QStringList errors;
        EXPECT_FALSE(vt::vtdb::ReadSourceFolder(root, &errors));
        ASSERT_EQ(errors.size(), 1) << qPrintable(errors.join(u'|'));
        EXPECT_TRUE(errors[0].startsWith(root + c.reported + u": " + c.why))
            << qPrintable(errors[0]);
        RemoveRawName(root, c.entry);
    }
    // The real entries alone build.
    TempDir dir;
    QStringList errors;
    const auto source = vt::vtdb::ReadSourceFolder(MakeSource(dir), &errors);
    ASSERT_TRUE(source) << qPrintable(errors.join(u'|'));
    EXPECT_EQ(source->database.countries[0].texts.at(0), QByteArray("the real text"));
    EXPECT_EQ(source->database.countries[0].map, QByteArray("BMreal"));
}

TEST(VtdbNames, PrintableEscapesControlCharacters)
{
    EXPECT_EQ(vt::vtdb::Printable(u"a\x1b]2;x\x07\x1b[2Jb\nc\td\r\x7f\u0085\u202e\u00e9"_s),
              u"a\\033]2;x\\007\\033[2Jb\\nc\\td\\r\\177\\u0085\\u202e\u00e9"_s);
    EXPECT_EQ(vt::vtdb::ShownName("ok-\xc3\xa9"), u"ok-\u00e9"_s);
    EXPECT_EQ(vt::vtdb::ShownName("bad-\xff\x1b"), u"bad-\\xff\x1b"_s);
}

// A name that would retitle and clear the terminal is printed escaped, in every message.
TEST(VtdbNames, TheToolWritesNoControlCharacterOfANameToTheTerminal)
{
    TempDir dir;
    const QString root = MakeSource(dir);
    WriteRawName(root, "data/001/\x1b]2;owned\x07\x1b[2J", "x");
    const ToolRun build = Vtdb({u"build"_s, root, u"-o"_s, dir.File(u"out"_s)});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_FALSE(build.err.contains('\x1b')) << build.err.constData();
    EXPECT_TRUE(build.err.contains("data/001/\\033]2;owned\\007\\033[2J: expected a file"))
        << build.err.constData();

    const QString odd = dir.File(u"odd\nname\x1b[2J.cdb"_s);
    QFile(odd).open(QIODevice::WriteOnly);
    for (const char* command : {"info", "verify"}) {
        const ToolRun run = Vtdb({QString::fromLatin1(command), odd});
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_FALSE(run.out.contains('\x1b') || run.err.contains('\x1b')) << command;
        EXPECT_TRUE(QByteArray(run.out + run.err).contains("odd\\nname\\033[2J.cdb")) << command;
    }
}

// An output that is a symbolic link is refused before anything is written; its target keeps
// its bytes.
TEST(VtdbNames, BuildRefusesAnOutputThatIsASymbolicLink)
{
    TempDir dir;
    const QString root = MakeSource(dir);
    const QString out = dir.File(u"out"_s);
    ASSERT_TRUE(QDir().mkpath(out));
    const QString target = dir.File(u"precious"_s);
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("precious bytes");
    }
    ASSERT_TRUE(QFile::link(target, out + u"/VTWorldData.cdb"_s));
    const ToolRun build = Vtdb({u"build"_s, root, u"-o"_s, out});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_TRUE(build.err.contains("VTWorldData.cdb: a symbolic link")) << build.err.constData();
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("precious bytes"));
    EXPECT_FALSE(QFileInfo::exists(out + u"/VTWorldMaps.cdb"_s));
    EXPECT_TRUE(QFileInfo(out + u"/VTWorldData.cdb"_s).isSymLink());
}

} // namespace
