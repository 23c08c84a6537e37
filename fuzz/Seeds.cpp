// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Seeds.h"

#include "data/CountryDb.h"
#include "data/DbWriter.h"
#include "data/MapDb.h"
#include "data/RecordFile.h"
#include "marks/ScreenRef.h"
#include "support/FixtureDb.h"
#include "support/HostileBitmaps.h"
#include "targets/FuzzSupport.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace vt::fuzz {

namespace {

QByteArray Require(const std::optional<QByteArray>& bytes, const char* what,
                   const QString& error = {})
{
    if (!bytes) {
        std::fprintf(stderr, "seed %s could not be built: %s\n", what, qPrintable(error));
        std::abort();
    }
    return *bytes;
}

// A database at the format's limits in categories and subcategories, with records the
// readers cut (over capacity) and records that are present but empty.
DatabaseSource LimitsSource()
{
    DatabaseSource source;
    int sub = 0;
    for (int j = 1; j <= kMaxCategories; ++j) {
        SourceCategory category;
        category.name = QByteArray("Category ") + QByteArray::number(j);
        const int count = j == kMaxCategories ? kMaxSubcategories - sub : 14;
        for (int k = 0; k < count; ++k)
            category.subcategories.push_back(QByteArray("Sub ") + QByteArray::number(++sub));
        source.categories.push_back(std::move(category));
    }
    for (int n = 1; n <= 4; ++n) {
        SourceCountry country;
        country.name =
            n == 2 ? QByteArray(60, 'N') : QByteArray("Country ") + QByteArray::number(n);
        country.code = n == 3 ? QByteArray() : QByteArray("Q") + char('A' + n);
        for (int s = 1; s <= kMaxSubcategories - 9; s += 9)
            country.texts.resize(size_t(s), RecordBytes(QByteArray("t") + QByteArray::number(s)));
        country.texts.push_back(RecordBytes(QByteArray(5000, 'x')));
        country.texts.push_back(RecordBytes(QByteArray()));
        country.map = n == 4 ? RecordBytes() : RecordBytes(test::MakeBmp(8 * n, 5, 0x102030u * n));
        source.countries.push_back(std::move(country));
    }
    return source;
}

// The fixture with counts in the index that do not match its tables.
DatabaseSource MiscountedSource()
{
    DatabaseSource source = test::FixtureSource();
    source.storedCountryCount = 0;
    source.storedCategoryCount = 12;
    source.storedSubcategoryTotal = 200;
    source.categories[1].storedCount = -5;
    return source;
}

// A whole country database in the input form of the country target (FuzzSupport.h): the
// index block cut after its head. The cut part holds no offsets of these databases.
QByteArray CutIndex(const QByteArray& file)
{
    return file.left(file.size() - qsizetype(kCountryIndexZeros));
}

// Whole country databases.
std::vector<Seed> CountryFiles()
{
    std::vector<Seed> seeds;
    QString error;
    const QByteArray fixture = Require(BuildCountryDb(test::FixtureSource()), "fixture");
    seeds.push_back({QStringLiteral("fixture"), fixture});
    seeds.push_back({QStringLiteral("limits"),
                     Require(BuildCountryDb(LimitsSource(), &error), "limits", error)});
    seeds.push_back(
        {QStringLiteral("miscounted"), Require(BuildCountryDb(MiscountedSource()), "miscounted")});
    seeds.push_back({QStringLiteral("index-only"), QByteArray(CountryDbIndex::kSize, '\0')});
    seeds.push_back({QStringLiteral("short"), fixture.right(CountryDbIndex::kSize - 1)});
    // Records moved: the index of the fixture after one extra byte at the front.
    seeds.push_back({QStringLiteral("shifted"), QByteArray(1, 'x') + fixture});
    return seeds;
}

std::vector<Seed> MapSeeds()
{
    std::vector<Seed> seeds;
    seeds.push_back(
        {QStringLiteral("fixture"), Require(BuildMapDb(test::FixtureSource()), "maps")});
    seeds.push_back({QStringLiteral("limits"), Require(BuildMapDb(LimitsSource()), "maps")});
    // One map of 256000 bytes and more: the decoder cuts it.
    DatabaseSource big;
    big.countries.resize(2);
    big.countries[0].map = test::MakeBmp(300, 290, 0x405060);
    big.countries[1].map = test::MakeBmp(3, 2, 0xffffff);
    seeds.push_back({QStringLiteral("cut"), Require(BuildMapDb(big), "big maps")});
    // A table alone, and a table whose entries run backwards.
    seeds.push_back({QStringLiteral("table-only"), QByteArray(kMapTableSize, '\0')});
    QByteArray backwards;
    for (int k = 0; k < kMapTableEntries; ++k)
        AppendLe32(backwards, k == 0 ? 0 : 4000 - 10 * k);
    seeds.push_back({QStringLiteral("backwards"), backwards + QByteArray(3000, '\x78')});
    // Indexed bitmaps whose pixels name colours past their palette (and whole palettes), each
    // depth and compression: one database for each, its first map the case at the largest flag
    // size (the file is read as maps and as flags), its second a sound 24-bit map.
    for (const test::PaletteCase& c : test::PaletteCases()) {
        DatabaseSource palette;
        palette.countries.resize(2);
        palette.countries[0].map = test::MakePaletteCaseBitmap(c, QSize(64, 32));
        palette.countries[1].map = test::MakeBmp(3, 2, 0x808080);
        QString name = QString::fromLatin1(c.name).remove(u',');
        name.replace(u' ', u'-');
        seeds.push_back({u"palette-" + name, Require(BuildMapDb(palette), "palette maps")});
    }
    return seeds;
}

QByteArray Records(std::initializer_list<ScreenRef> refs)
{
    QByteArray out;
    for (const ScreenRef& r : refs)
        out.append(r.Bytes().data(), ScreenRef::kSize);
    return out;
}

std::vector<Seed> BookmarkSeeds()
{
    const ScreenRef page = ScreenRef::Make("C\xf4te d'Ivoire", 0, -1, 0);
    const ScreenRef screen = ScreenRef::Make("Area", 1, 1234, 56);
    const ScreenRef full = ScreenRef::Make(QByteArray(63, 'L'), 267, 0x7fffffff, -1);
    ScreenRef noNul = ScreenRef::Make("x", 5, 6, 7);
    std::fill(std::begin(noNul.label), std::end(noNul.label), 'Z');
    ScreenRef afterNul = ScreenRef::Make("Area", 1, 1234, 56);
    afterNul.label[10] = 'q'; // bytes after the zero carry no meaning, but differ
    std::vector<Seed> seeds;
    seeds.push_back({QStringLiteral("empty"), QByteArray()});
    seeds.push_back({QStringLiteral("one"), Records({page})});
    seeds.push_back({QStringLiteral("several"), Records({screen, page, full, noNul})});
    seeds.push_back({QStringLiteral("same-label"), Records({screen, afterNul, page})});
    seeds.push_back({QStringLiteral("partial"), Records({page, screen}) + QByteArray(40, 'p')});
    return seeds;
}

// Data record texts: the help pages, the sample's ordinary forms, and the shapes that once
// froze the pane or made it read files.
std::vector<Seed> HtmlSeeds()
{
    std::vector<Seed> seeds;
    const QDir help(QStringLiteral(VT_HELP_DIR));
    for (const QString& name : help.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
        QFile file(help.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            seeds.push_back({u"help-" + name, file.read(kDataTextCapacity)});
    }
    const std::pair<const char*, QByteArray> texts[] = {
        {"empty", QByteArray()},
        {"record", "Geography:Area<br><br><b>total:</b> 551,500 sq km<br><b>land:</b> 549,970 "
                   "sq km<br><b>water:</b> 1,530 sq km<br>C\xf4te d'Ivoire"},
        {"odd-forms", "<P ALIGN=center>x</P><p title='it\\'s' style=\"color:red\">y</p>"
                      "<!-- c --><br/><font size=+1 color=#00f>z</font> a &lt; b &amp; c"},
        {"table", "<table border=1><tr><th colspan=2>h</th></tr><tr><td rowspan=2>a<td>b"
                  "<tr><td>c</table><ul><li>one<li>two<ol><li>three</ol></ul>"},
        {"nested-tables", QByteArray("<table><tr><td>").repeated(40)},
        {"nested-lists", QByteArray("<ul><li>").repeated(60)},
        {"spans", "<table><tr><td colspan=20480 rowspan=20480>x<td colspan=9999>y</table>"},
        {"stray-cells", QByteArray("<td>x<tr>").repeated(50)},
        {"files", "<img src=\"/etc/passwd\"><img src=\"file:///etc/hostname\"><style>@import "
                  "url(/etc/os-release);</style><p style=\"background-image:url(/etc/shells)\">"
                  "x</p><table background=\"/etc/group\"><tr><td>y</td></tr></table>"},
        {"data-image",
         "<img src=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1Pe"
         "AAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC\" width=20>"},
        {"line-height", "<p style=\"line-height:10000000%\">" + QByteArray("a<br>").repeated(10)},
        {"margins", QByteArray("<p style=\"margin-top:10000000px\">a</p>").repeated(10)},
        {"descendant-rules", "<style>" + QByteArray("q b{color:red}").repeated(107) + "</style>" +
                                 QByteArray("<b>").repeated(990) + "x"},
        {"simple-rule-deep",
         "<style>q,b{color:red}</style>" + QByteArray("<b>").repeated(984) + "x"},
        {"stray-ends-deep",
         "<style>b{color:red}</style>" + QByteArray("<div></i>").repeated(490) + "x"},
        {"universal-rules", "<style>" + QByteArray("* * * b{font-size:40px}").repeated(40) +
                                "</style>" + QByteArray("<i>").repeated(600) + "<b>x"},
        {"lengths", "<table height=1e7 width=99999999 cellpadding=1e7 cellspacing=1e7 border=1e7>"
                    "<tr><td width=1e9>x</table><hr width=1e9><img width=1e9 height=1e9>"},
        {"css-forms", "<style>p.a, #b {color:#00f; font:bold 12px/150% 'Deja Vu', serif} "
                      "@media screen {p{color:red}}</style><p class=a style='margin:1e7px; "
                      "-qt-block-indent:99999; text-indent:-5em; font-size:9999pt'>x</p>"},
    };
    for (const auto& [name, bytes] : texts)
        seeds.push_back({QString::fromLatin1(name), bytes});
    return seeds;
}

} // namespace

QStringList TargetNames()
{
    return {QStringLiteral("country_db"), QStringLiteral("map_db"), QStringLiteral("bookmark_file"),
            QStringLiteral("vtdb_verify"), QStringLiteral("html_pane")};
}

std::vector<Seed> SeedsFor(const QString& target)
{
    if (target == u"country_db") {
        std::vector<Seed> seeds = CountryFiles();
        for (Seed& seed : seeds)
            seed.bytes = CutIndex(seed.bytes);
        return seeds;
    }
    if (target == u"map_db")
        return MapSeeds();
    if (target == u"bookmark_file")
        return BookmarkSeeds();
    if (target == u"html_pane")
        return HtmlSeeds();
    if (target == u"vtdb_verify") {
        // The kind byte first (even: country database, odd: map database).
        std::vector<Seed> seeds = CountryFiles();
        for (Seed& seed : seeds)
            seed.bytes = QByteArray(1, '\0') + CutIndex(seed.bytes);
        for (Seed& seed : MapSeeds())
            seeds.push_back({u"maps-" + seed.name, QByteArray(1, '\1') + seed.bytes});
        return seeds;
    }
    return {};
}

} // namespace vt::fuzz
