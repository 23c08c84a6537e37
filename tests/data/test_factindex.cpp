// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/CountryDb.h"
#include "data/DbWriter.h"
#include "data/FactIndex.h"
#include "data/Text.h"
#include "support/FixtureDb.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Qt::StringLiterals;
using vt::CFactIndex;
using vt::RecordBytes;

const char* const kCountries[] = {"Angola", "C\xf4te d'Ivoire", "S\xe3o Tom\xe9", "Hostile"};
const char* const kSubcategories[] = {"Location", "Borders", "Languages", "Currency"};

// Texts by country, then subcategory; nullptr is an empty record.
std::vector<RecordBytes> Texts(int country)
{
    const QByteArray hugeWord(4300, 'x');
    switch (country) {
    case 1:
        return {QByteArray("Southern Africa"), QByteArray("Namibia, Zambia"),
                QByteArray("<b>Portuguese</b> (official) 71.2%"), QByteArray("kwanza")};
    case 2:
        return {QByteArray("Western Africa, <a href=\"lang.htm#zulu\" title='a > b'>Gulf</a> of "
                           "Guinea"),
                QByteArray("Ghana"), QByteArray("French &amp; Dioula&nbsp;&#83;enufo"),
                QByteArray("euro-pegged CFA franc")};
    case 3:
        return {QByteArray("Gulf of Guinea, near <i>C\xf4</i>te d'Ivoire"), std::nullopt,
                QByteArray("Portugu&#234;s"), QByteArray("dobra")};
    default:
        // Nothing but tags; one huge word; bytes no code page holds; an unclosed tag.
        return {QByteArray("<b></b><i><br></i>"), hugeWord + " tail",
                QByteArray("\x81\x8d\x8f\x90\x9d port"),
                QByteArray("kip <a href='x Portuguese tugrik")};
    }
}

class FactIndexTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        vt::DatabaseSource source;
        source.categories = {
            {QByteArray("Geography"), {QByteArray("Location"), QByteArray("Borders")}, {}},
            {QByteArray("People"), {QByteArray("Languages")}, {}},
            {QByteArray("Economy"), {QByteArray("Currency")}, {}},
        };
        for (int c = 1; c <= 4; ++c)
            source.countries.push_back(
                {QByteArray(kCountries[c - 1]), QByteArray("C") + char('0' + c), Texts(c), {}, {}});
        dir = new vt::test::TempDir;
        const QString path = dir->File(QStringLiteral("VTFactsData.cdb"));
        QString error;
        ASSERT_TRUE(vt::WriteCountryDb(source, path, &error)) << qPrintable(error);
        db = new vt::CCountryDb(path);
        ASSERT_EQ(db->Open(), 4);
        index = new CFactIndex;
        index->Build(*db);
    }
    static void TearDownTestSuite()
    {
        delete index;
        delete db;
        delete dir;
    }

    static QStringList Rows(const QString& query)
    {
        QStringList rows;
        for (const vt::FactHit& hit : index->Find(query))
            rows.append(
                vt::Widen(kCountries[hit.country - 1]).normalized(QString::NormalizationForm_C) +
                QStringLiteral(": ") + QString::fromLatin1(kSubcategories[hit.subcategory - 1]));
        return rows;
    }

    static inline vt::test::TempDir* dir = nullptr;
    static inline vt::CCountryDb* db = nullptr;
    static inline CFactIndex* index = nullptr;
};

TEST_F(FactIndexTest, QueriesFindTheDataScreensWhoseVisibleWordsTheyBegin)
{
    const struct
    {
        const char16_t* query;
        QStringList rows;
    } kCases[] = {
        {u"", {}},
        {u"  ,;- ", {}},
        // Accents and case fold away, both ways; rows come country by country.
        {u"PORT", {u"Angola: Languages"_s, u"São Tomé: Languages"_s, u"Hostile: Languages"_s}},
        {u"portugues", {u"Angola: Languages"_s, u"São Tomé: Languages"_s}},
        {u"Português", {u"Angola: Languages"_s, u"São Tomé: Languages"_s}},
        {u"sao dob", {u"São Tomé: Currency"_s}},
        {u"cote gulf", {u"Côte d'Ivoire: Location"_s, u"São Tomé: Location"_s}},
        // Every word must begin some word; the title's words count.
        {u"port lang", {u"Angola: Languages"_s, u"São Tomé: Languages"_s, u"Hostile: Languages"_s}},
        {u"port kwanza", {}},
        {u"ortuguese", {}},
        // Never inside a tag or its attributes, whatever they quote; entities read as shown.
        {u"htm", {}},
        {u"zulu", {}},
        {u"amp", {}},
        {u"dioula french senufo", {u"Côte d'Ivoire: Languages"_s}},
        {u"euro pegged", {u"Côte d'Ivoire: Currency"_s}},
        {u"71 2", {u"Angola: Languages"_s}},
        // An empty record shows "No Data".
        {u"no data", {u"São Tomé: Borders"_s}},
        // Hostile records: a huge word, an unclosed tag hiding the rest.
        {u"xxxxxxxxxx tail", {u"Hostile: Borders"_s}},
        {u"kip", {u"Hostile: Currency"_s}},
        {u"tugrik", {}},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(Rows(QString::fromUtf16(c.query)), c.rows)
            << qPrintable(QString::fromUtf16(c.query));
}

TEST_F(FactIndexTest, TitlesAndCountryNamesAreWordsOfEveryScreen)
{
    EXPECT_EQ(index->Find(u"geography").size(), 8u);
    EXPECT_EQ(index->Find(u"hostile").size(), 4u);
    EXPECT_GT(index->MemoryBytes(), 0u);
}

TEST(FactText, VisibleTextAndFirstMatch)
{
    using vt::fact::FirstMatch;
    using vt::fact::QueryWords;
    using vt::fact::VisibleText;
    EXPECT_EQ(VisibleText(u"<b>Por</b>tuguese<br>Spanish &lt;1% a < b &bogus; &#0;"),
              u"Portuguese Spanish <1% a < b &bogus; &#0;"_s);
    EXPECT_EQ(VisibleText(u"x<a title=\"1 > 2\">y</a>"), u"xy"_s);
    EXPECT_EQ(VisibleText(u"x<a title=\"unclosed>y"), u"x"_s);

    const QString text = u"Languages: Spanish, Portugu\u00eas; Portuguese"_s.normalized(
        QString::NormalizationForm_D);
    const auto first = FirstMatch(text, QueryWords(u"portugues"));
    ASSERT_TRUE(first);
    EXPECT_EQ(text.mid(first->start, first->length),
              u"Portugu\u00eas"_s.normalized(QString::NormalizationForm_D));
    const auto after = FirstMatch(text, QueryWords(u"lang"), 3);
    EXPECT_FALSE(after);
    EXPECT_FALSE(FirstMatch(text, QueryWords(u"")));
    EXPECT_EQ(QueryWords(u"Port port PORT lang"), (QStringList{u"port"_s, u"lang"_s}));
}

// The index reads a record's bytes in one pass; its words must be those of the text reader
// (VisibleText, then FoldedWords) on the widened record, whatever the bytes.
TEST(FactText, RecordWordsAreTheVisibleTextsWords)
{
    const auto reference = [](const QByteArray& record) {
        QStringList words = vt::fact::FoldedWords(vt::fact::VisibleText(vt::Widen(record)));
        words.removeDuplicates();
        return words;
    };
    const QByteArray kCases[] = {
        "",
        "<b>Por</b>tuguese<br>Spanish &lt;1% a < b &bogus; &#0; &#x41;&#+66; &# 67;",
        "x<a title=\"1 > 2\">y</a>z<p>w<P/>v<table >u</tablex>t<\xe9p>s<p\xe9>r<br\xa0>q",
        "S\xe3o Tom\xe9 \xc6sir \x8a\x9a\x9f\xb5\xaa\xb2\xbc \x81\x8d\x8f\x90\x9d e\x88x \x96 "
        "ni\xf1o \xdf",
        "&#233;t&#x301;e &#x1D15E;x &#55296; &#x10FFFF;y &#1114112; &eacute; &amp&amp;; &\xe9;",
        "&#xe\xe9; &#12345678; &#x0x41; &#;&;& ; &nbsp;&NBSP;",
        "<!-- x --> <!DOCTYPE html> </> <1> <\xaa>a</\xaa> <a href='x\">y'>z</a>",
        "x<a title=\"unclosed>y",
        QByteArray(200, 'w') + "<br>" + QByteArray(100, '\xe9'),
    };
    for (const QByteArray& record : kCases)
        EXPECT_EQ(vt::fact::RecordWords(record), reference(record)) << record.toStdString();

    // Records from the pieces that tags, entities and the code page's odd bytes are made of.
    const char* const kPieces[] = {"<",    ">",    "&",    ";",    "#",    "x",    "X",    "\"",
                                   "'",    "/",    "!",    " ",    "br",   "p",    "td",   "amp",
                                   "nbsp", "lt",   "12",   "0x41", "233",  "a",    "Z",    "9",
                                   "\xe9", "\xc0", "\x9f", "\x81", "\xb5", "\x88", "\xaa", "\xb2",
                                   "\xa0", "\x96", "-",    ":",    "\t",   "\n",   "ss"};
    std::mt19937 random(29);
    for (int n = 0; n < 20000; ++n) {
        QByteArray record;
        for (int k = 0, pieces = int(random() % 24); k < pieces; ++k)
            record += kPieces[random() % std::size(kPieces)];
        ASSERT_EQ(vt::fact::RecordWords(record), reference(record)) << record.toStdString();
    }
}

// Documents are stored as gaps of one to three bytes; words of the first and last of 34036
// documents and gaps of every size must come back exactly.
TEST(FactIndexScale, EveryDocumentOfAFullDatabaseIsFound)
{
    vt::DatabaseSource source;
    source.compressionLevel = 1;
    for (int j = 0; j < 9; ++j) {
        vt::SourceCategory category{QByteArray("C") + QByteArray::number(j), {}, {}};
        for (int k = 0; k < (j == 0 ? 15 : 14); ++k)
            category.subcategories.push_back(QByteArray("S") + QByteArray::number(j * 100 + k));
        source.categories.push_back(category);
    }
    // "rare" in documents 0, 1, 200, 20000 and 34035; "odd" in every odd one.
    const std::vector<int> rare{0, 1, 200, 20000, 34035};
    for (int c = 0; c < 268; ++c) {
        vt::SourceCountry country{QByteArray("N") + QByteArray::number(c), {}, {}, {}, {}};
        for (int s = 0; s < 127; ++s) {
            const int doc = c * 127 + s;
            QByteArray text = doc % 2 ? "odd" : "even";
            if (std::find(rare.begin(), rare.end(), doc) != rare.end())
                text += " rare";
            country.texts.push_back(text);
        }
        source.countries.push_back(country);
    }
    vt::test::TempDir dir;
    const QString path = dir.File(QStringLiteral("VTFullData.cdb"));
    QString error;
    ASSERT_TRUE(vt::WriteCountryDb(source, path, &error)) << qPrintable(error);
    vt::CCountryDb db(path);
    ASSERT_EQ(db.Open(), 268);
    CFactIndex index;
    index.Build(db);

    std::vector<int> found;
    for (const vt::FactHit& hit : index.Find(u"rare"))
        found.push_back((hit.country - 1) * 127 + hit.subcategory - 1);
    EXPECT_EQ(found, rare);
    const std::vector<vt::FactHit> odd = index.Find(u"odd");
    ASSERT_EQ(odd.size(), 34036u / 2);
    for (std::size_t i = 0; i < odd.size(); ++i)
        ASSERT_EQ((odd[i].country - 1) * 127 + odd[i].subcategory - 1, int(2 * i + 1));
    EXPECT_EQ(index.Find(u"n267 s813").size(), 1u);
}

} // namespace
