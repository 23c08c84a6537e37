// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The built sample world database (VTWorldData.cdb, VTWorldMaps.cdb beside the executable),
// read through the program's own readers.
#include "data/CountryDb.h"
#include "data/MapDb.h"
#include "support/TempDir.h"

#include <QFile>
#include <QImage>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using vt::CCountryDb;
using vt::CMapDb;
using vt::MapDecodeStatus;
using vt::TreeCategory;
using vt::test::TempDir;

const QString kDataFile = QStringLiteral(VT_SAMPLE_DATA_FILE);
const QString kMapsFile = QStringLiteral(VT_SAMPLE_MAPS_FILE);

// Lines of sample/world/countries.txt that name a country.
int SourceCountryCount()
{
    QFile file(QStringLiteral(VT_SAMPLE_WORLD_DIR "/countries.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    int count = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            ++count;
    }
    return count;
}

// Letters without their marks, lower case: the order the country list is sorted by.
QString SortKey(const QString& name)
{
    QString key;
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.category() != QChar::Mark_NonSpacing)
            key.append(c.toLower());
    }
    return key;
}

std::optional<int> CountryNumber(const CCountryDb& db, const QString& code)
{
    for (int n = 1; n <= db.CountryCount(); ++n) {
        if (db.CountryCode(n) == code)
            return n;
    }
    return std::nullopt;
}

std::optional<int> SubcategoryNumber(const std::vector<TreeCategory>& tree, const QString& name)
{
    for (const TreeCategory& category : tree) {
        const qsizetype i = category.subcategoryNames.indexOf(name);
        if (i >= 0)
            return category.firstSubcategory + int(i);
    }
    return std::nullopt;
}

class SampleDatabase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(kDataFile)) << "build the sample database first";
        ASSERT_GT(db.Open(), 0);
    }

    CCountryDb db{kDataFile};
};

TEST_F(SampleDatabase, ListsEveryCountryAlphabeticallyWithItsCode)
{
    ASSERT_EQ(db.CountryCount(), SourceCountryCount());
    EXPECT_GE(db.CountryCount(), 240);
    const QStringList names = db.ReadCountryNames();
    ASSERT_EQ(names.size(), db.CountryCount());
    for (int n = 1; n <= db.CountryCount(); ++n) {
        const QString& name = names[n - 1];
        SCOPED_TRACE(name.toStdString());
        EXPECT_NE(name, QString::fromUtf16(vt::kNoDataName));
        const auto code = db.CountryCode(n);
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(code->size(), 2);
        if (n > 1) {
            EXPECT_LT(SortKey(names[n - 2]), SortKey(name));
        }
    }
}

TEST_F(SampleDatabase, CategoriesComeInTheHelpPagesOrder)
{
    // Environment is defined on the Geography page of the help, Energy on the Economy page.
    const QStringList helpOrder = {u"Introduction"_s, u"Geography"_s,           u"People"_s,
                                   u"Environment"_s,  u"Government"_s,          u"Economy"_s,
                                   u"Energy"_s,       u"Communications"_s,      u"Transportation"_s,
                                   u"Military"_s,     u"Transnational Issues"_s};
    const std::vector<TreeCategory> tree = db.ReadTree();
    ASSERT_GE(tree.size(), 4u);
    qsizetype previous = -1;
    int total = 0;
    for (const TreeCategory& category : tree) {
        const qsizetype at = helpOrder.indexOf(category.name);
        EXPECT_GT(at, previous) << category.name.toStdString();
        previous = at;
        EXPECT_FALSE(category.subcategoryNames.isEmpty()) << category.name.toStdString();
        total += int(category.subcategoryNames.size());
    }
    EXPECT_EQ(total, db.SubcategoryTotal());
}

// Facts of well-known countries as the open sources give them, and an empty record where
// the sources have nothing.
TEST_F(SampleDatabase, WellKnownFactsAsTheSourcesGiveThem)
{
    struct Fact
    {
        const char* code;
        const char16_t* name;
        const char16_t* subcategory;
        const char16_t* expected; // contained in the data text (NFC)
    };
    const Fact facts[] = {
        {"FR", u"France", u"Capital", u"Paris"},
        {"FR", u"France", u"Area",
         u"<b>total:</b> 643,801 sq km; 551,500 sq km (metropolitan France)"},
        {"FR", u"France", u"Telephone country code", u"+33"},
        {"DE", u"Germany", u"Capital", u"Berlin"},
        {"DE", u"Germany", u"Internet country code", u".de"},
        {"JP", u"Japan", u"Capital", u"Tokyo"},
        {"US", u"United States", u"Area",
         u"<b>total:</b> 9,833,517 sq km —\u00a04th\u00a0of\u00a0237"},
        {"JP", u"Japan", u"Coastline", u"<b>total:</b> 29,751 km"},
        {"GB", u"United Kingdom", u"Population",
         u"<b>total:</b> 68,751,311 (2025 est.) —\u00a022nd\u00a0of\u00a0233"},
        {"GB", u"United Kingdom", u"Executive branch", u"King Charles III"},
        {"MM", u"Myanmar", u"Capital", u"Nay Pyi Taw"},
        {"TR", u"Türkiye", u"Land boundaries", u"Syria"},
        {"GB", u"United Kingdom", u"Internet country code", u".uk"},
        {"BR", u"Brazil", u"Capital", u"Brasília"},
        {"CI", u"Côte d'Ivoire", u"Country name", u"Republic of Côte d'Ivoire"},
        {"CW", u"Curaçao", u"Languages", u"Papiamento (official)"},
        {"CH", u"Switzerland", u"Currency code", u"CHF"},
        {"FR", u"France", u"Dependency status", vt::kNoDataText},
    };
    const QStringList names = db.ReadCountryNames();
    const std::vector<TreeCategory> tree = db.ReadTree();
    for (const Fact& fact : facts) {
        const QString code = QString::fromLatin1(fact.code);
        const QString subcategory = QString::fromUtf16(fact.subcategory);
        SCOPED_TRACE(QString(code + u' ' + subcategory).toStdString());
        const auto n = CountryNumber(db, code);
        ASSERT_TRUE(n.has_value());
        // Names are read back decomposed, as every text of the code page.
        EXPECT_EQ(names[*n - 1].normalized(QString::NormalizationForm_C),
                  QString::fromUtf16(fact.name));
        const auto s = SubcategoryNumber(tree, subcategory);
        ASSERT_TRUE(s.has_value());
        const QString text =
            db.ReadDataText(db.DataRecordSpan(*n, *s)).normalized(QString::NormalizationForm_C);
        EXPECT_TRUE(text.contains(QString::fromUtf16(fact.expected))) << text.toStdString();
    }
}

TEST_F(SampleDatabase, EveryMapDecodesToALoadableBitmapWithinTheLimit)
{
    ASSERT_TRUE(QFile::exists(kMapsFile));
    const int count = db.CountryCount();
    TempDir tmp;
    int empty = 0;
    QSize swiss, russian;
    for (int k = 1; k <= count; ++k) {
        SCOPED_TRACE(k);
        const QString path = tmp.File(u"map.bmp"_s);
        const auto result = CMapDb::DecodeMap(kMapsFile, k, count, path);
        ASSERT_EQ(result.status, MapDecodeStatus::Written);
        if (result.bitmapBytes == 0) {
            ++empty;
            continue;
        }
        EXPECT_TRUE(result.recordIntact);
        EXPECT_LE(result.bitmapBytes, vt::kMapCapacity);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(bytes.size(), result.bitmapBytes);
        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, "BMP"));
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        // Capitals carry the dark red mark, on every continent and at any map size.
        if (const auto code = db.CountryCode(k);
            code == u"FR"_s || code == u"KE"_s || code == u"PE"_s || code == u"NO"_s ||
            code == u"US"_s || code == u"AU"_s || code == u"CN"_s || code == u"CA"_s) {
            bool marked = false;
            for (int y = 0; y < image.height() && !marked; ++y)
                for (int x = 0; x < image.width() && !marked; ++x)
                    marked = image.pixel(x, y) == qRgb(150, 40, 40);
            EXPECT_TRUE(marked) << qPrintable(*code);
        }
        if (db.CountryCode(k) == u"CH"_s)
            swiss = image.size();
        if (db.CountryCode(k) == u"RU"_s)
            russian = image.size();
    }
    EXPECT_EQ(empty, 0) << "every country has a map";
    // A small country fits the 230 x 260 view; a large one needs scrolling.
    EXPECT_TRUE(swiss.isValid() && swiss.width() <= 230 && swiss.height() <= 260) << swiss.width();
    EXPECT_TRUE(russian.width() > 230 || russian.height() > 260) << russian.width();
}

} // namespace
