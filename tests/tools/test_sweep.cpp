// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Damages a small fixture byte by byte and by truncation, and runs every reader and the
// verifier over each damaged file: none may crash, read outside the file or give more than a
// record kind can hold, and the program and vtdb must read every record in the same place.
#include "Extract.h"
#include "Inspect.h"
#include "data/CountryDb.h"
#include "data/MapDb.h"
#include "data/Text.h"
#include "support/FixtureDb.h"
#include "support/ReadWatch.h"
#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace Qt::Literals::StringLiterals;

using vt::test::CReadWatch;

// Each read made must lie inside the area its reader named (and, with a layout, where the file's
// layout allows it); the readers' own checks are not trusted for this. With `refusals`, the
// damage must also have reached the checks.
void ExpectReadsInside(const CReadWatch& watch, bool refusals = true)
{
    EXPECT_EQ(watch.Outside(), 0) << qPrintable(watch.FirstOutside());
    EXPECT_GT(watch.Made(), 0);
    if (refusals) {
        EXPECT_GT(watch.Refused(), 0);
    }
}

class SweepTest : public ::testing::Test
{
protected:
    vt::test::TempDir dir;
    vt::test::FixtureFiles files = vt::test::MakeFixtureDb(dir.Path());
};

void Patch(const QString& path, qint64 offset, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(offset));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

void Replace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Load(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every country-database reader, with the results checked against the capacities.
void ReadEverything(const QString& path, qint64 fileSize)
{
    vt::CCountryDb db(path);
    const int count = db.Open();
    if (fileSize < vt::CountryDbIndex::kSize) {
        EXPECT_EQ(count, 0);
        return;
    }
    ASSERT_GE(count, 1);
    ASSERT_LE(count, vt::kMaxCountries);
    const QStringList names = db.ReadCountryNames();
    ASSERT_EQ(names.size(), count);
    for (const QString& name : names)
        ASSERT_LE(name.size(), 2 * vt::kNameCapacity);
    const auto tree = db.ReadTree();
    ASSERT_EQ(int(tree.size()), db.CategoryCount());
    int subcategories = 0;
    for (const auto& category : tree) {
        ASSERT_LE(category.name.size(), 2 * vt::kCategoryNameBytes);
        subcategories += int(category.subcategoryNames.size());
    }
    ASSERT_LE(subcategories, vt::kMaxSubcategories);
    // The first countries and subcategories, and the last ones (their spans use other words).
    const int total = db.SubcategoryTotal();
    for (int n : {1, 2, 3, 4, count}) {
        for (int s : {1, 2, 3, 5, 6, total, vt::kMaxSubcategories}) {
            if (n > count)
                continue;
            const vt::RecordSpan span = db.DataRecordSpan(n, s);
            ASSERT_LE(db.ReadDataText(span).size(), 2 * vt::kDataTextCapacity);
        }
        db.CountryCode(n);
    }
    ASSERT_LE(db.ReadSubcategoryName(total).size(), 2 * vt::kSubcategoryCapacity);
}

// The program and vtdb read each record of a country database in the same place: a record
// vtdb finds readable shows in the program as its bytes, any other as "No Data." / "No Data",
// the categories hold the same subcategories, and verify names every record that is neither
// sound nor empty.
void ExpectSameReading(const QString& path)
{
    vt::CCountryDb db(path);
    if (db.Open() == 0)
        return;
    vt::CRecordFile file(path);
    const vt::CRecordArea area = vt::CountryRecordArea(file);
    const QString verify = vt::vtdb::VerifyCountryDb(path).join(u'\n');
    auto check = [&](const vt::RecordEntry& record) {
        const vt::vtdb::RecordCheck r = vt::vtdb::CheckRecord(area, record);
        if (r.state != vt::vtdb::RecordState::Fine && r.state != vt::vtdb::RecordState::Empty) {
            const char16_t* table[] = {u"names", u"categories", u"subcategories", u"data"};
            QString entry =
                QString::fromUtf16(table[int(record.kind)]) + u' ' + QString::number(record.number);
            if (record.kind == vt::RecordKind::DataText)
                entry += u'/' + QString::number(record.subcategory);
            EXPECT_TRUE(verify.contains(entry + u" at offset ")) << qPrintable(entry);
        }
        return r;
    };
    const QString noName = QString::fromUtf16(vt::kNoDataName);
    const QStringList names = db.ReadCountryNames();
    const auto tree = db.ReadTree();
    int next = 1;
    for (const vt::RecordEntry& record : vt::CountryDbRecords(db.Index())) {
        const vt::vtdb::RecordCheck r = check(record);
        const int n = record.number;
        switch (record.kind) {
        case vt::RecordKind::Name:
            ASSERT_EQ(names[n - 1], r.Readable() ? vt::Widen(r.bytes) : noName) << "name " << n;
            break;
        case vt::RecordKind::Category: {
            const vt::CategoryFields fields = vt::ParseCategoryRecord(r.bytes);
            const vt::SubcategoryRange range =
                vt::SubcategoriesOf(next, r.Readable() ? fields.storedCount : 0);
            const vt::TreeCategory& category = tree[size_t(n - 1)];
            ASSERT_EQ(category.name, r.Readable() ? vt::Widen(fields.name) : noName);
            ASSERT_EQ(category.firstSubcategory, range.first) << "category " << n;
            ASSERT_EQ(category.subcategoryNames.size(), range.count) << "category " << n;
            for (int s = range.first; s < range.End(); ++s) {
                const vt::vtdb::RecordCheck sub = vt::vtdb::CheckRecord(
                    area, db.Index().SubcategorySpan(s), vt::kSubcategoryCapacity);
                ASSERT_EQ(category.subcategoryNames[s - range.first],
                          sub.Readable() ? vt::Widen(sub.bytes) : noName)
                    << "subcategory " << s;
            }
            next = range.End();
            break;
        }
        case vt::RecordKind::DataText:
            ASSERT_EQ(db.ReadDataText(db.DataRecordSpan(n, record.subcategory)),
                      r.Readable() ? vt::Widen(r.bytes) : QString::fromUtf16(vt::kNoDataText))
                << "data " << n << '/' << record.subcategory;
            break;
        default:
            break;
        }
    }
}

// The same for the maps: the program's bitmap is what vtdb decompresses.
void ExpectSameMaps(const QString& path, const QString& out)
{
    vt::CRecordFile file(path);
    const auto table = vt::CMapDb::ReadTable(file);
    if (!table)
        return;
    for (const vt::RecordEntry& record : vt::MapDbRecords(*table, 3, file.Size())) {
        ASSERT_EQ(vt::CMapDb::DecodeMap(path, record.number, 3, out).status,
                  vt::MapDecodeStatus::Written);
        EXPECT_EQ(Load(out), vt::vtdb::CheckRecord(vt::MapRecordArea(file), record).bytes)
            << "map " << record.number;
    }
}

void DecodeEveryMap(const QString& mapsPath, const QString& out)
{
    for (int k = 1; k <= 3; ++k) {
        const auto result = vt::CMapDb::DecodeMap(mapsPath, k, 3, out);
        ASSERT_EQ(result.status, vt::MapDecodeStatus::Written);
        ASSERT_LE(result.bitmapBytes, vt::kMapCapacity);
    }
    // The same file read as if it served every country.
    ASSERT_LE(vt::CMapDb::DecodeMap(mapsPath, 268, 268, out).bitmapBytes, vt::kMapCapacity);
}

TEST_F(SweepTest, DamagedCountryDatabase)
{
    const CReadWatch watch(&vt::test::CountryDbLayout);
    const QByteArray good = Load(files.dataPath);
    const qsizetype indexStart = good.size() - vt::CountryDbIndex::kSize;
    // Bytes worth damaging: all records, the counts and offset tables in use, rows 0 … 4 of
    // the data table and the code slots in use.
    std::vector<qsizetype> offsets;
    for (qsizetype i = 0; i < indexStart; ++i)
        offsets.push_back(i);
    for (int w = 0; w <= 290; ++w)
        for (int b = 0; b < 4; ++b)
            offsets.push_back(indexStart + 4 * w + b);
    for (int row = 0; row <= 4; ++row)
        for (int column = 0; column <= 6; ++column)
            for (int b = 0; b < 4; ++b)
                offsets.push_back(indexStart + 4 * (410 + 128 * row + column) + b);
    for (qsizetype i = 0; i < 10; ++i)
        offsets.push_back(indexStart + vt::CountryDbIndex::kCodeByte + i);

    const QString path = files.dataPath;
    int faultyFiles = 0;
    for (const qsizetype at : offsets) {
        for (const char value : {char(0xff), char(0x80), char(good[at] ^ 0x01)}) {
            if (value == good[at])
                continue;
            Patch(path, at, QByteArray(1, value));
            ReadEverything(path, good.size());
            ExpectSameReading(path);
            if (HasFatalFailure()) {
                ADD_FAILURE() << "byte " << at << " set to " << int(uchar(value));
                return;
            }
            faultyFiles += vt::vtdb::VerifyCountryDb(path).isEmpty() ? 0 : 1;
            Patch(path, at, good.mid(at, 1));
        }
    }
    EXPECT_GT(faultyFiles, int(offsets.size())); // most damage is seen by verify

    // Truncated at every record boundary region and through the index block.
    for (qsizetype size = 0; size < good.size(); size += (size < indexStart + 64 ? 7 : 4001)) {
        Replace(path, good.left(size));
        ReadEverything(path, size);
        ExpectSameReading(path);
        ASSERT_FALSE(HasFatalFailure()) << "cut to " << size;
        EXPECT_FALSE(vt::vtdb::VerifyCountryDb(path).isEmpty()) << "cut to " << size;
        vt::vtdb::InfoCountryDb(path);
    }
    ExpectReadsInside(watch);
}

TEST_F(SweepTest, DamagedMapDatabase)
{
    const CReadWatch watch(&vt::test::MapDbLayout);
    const QByteArray good = Load(files.mapsPath);
    const QString path = files.mapsPath;
    const QString out = dir.File(u"sample.bmp"_s);
    std::vector<qsizetype> offsets;
    for (qsizetype i = 0; i < 20; ++i)
        offsets.push_back(i);
    for (qsizetype i = 1076 - 8; i < good.size(); ++i)
        offsets.push_back(i);
    int faultyFiles = 0;
    for (const qsizetype at : offsets) {
        for (const char value : {char(0xff), char(good[at] ^ 0x10)}) {
            if (value == good[at])
                continue;
            Patch(path, at, QByteArray(1, value));
            DecodeEveryMap(path, out);
            ExpectSameMaps(path, out);
            ASSERT_FALSE(HasFatalFailure()) << "byte " << at;
            faultyFiles += vt::vtdb::VerifyMapDb(path, 3).isEmpty() ? 0 : 1;
            vt::vtdb::InfoMapDb(path, 3);
            Patch(path, at, good.mid(at, 1));
        }
    }
    EXPECT_GT(faultyFiles, int(offsets.size()));
    for (qsizetype size = 0; size < good.size(); size += 13) {
        Replace(path, good.left(size));
        DecodeEveryMap(path, out);
        ExpectSameMaps(path, out);
        ASSERT_FALSE(HasFatalFailure()) << "cut to " << size;
        EXPECT_FALSE(vt::vtdb::VerifyMapDb(path, 3).isEmpty()) << "cut to " << size;
    }
    ExpectReadsInside(watch);
}

// Random damage in many places at once, extract included (it compares whole files, so only
// the areas the readers name are checked).
TEST_F(SweepTest, RandomDamageEverywhere)
{
    const CReadWatch watch;
    const QByteArray goodData = Load(files.dataPath);
    const QByteArray goodMaps = Load(files.mapsPath);
    std::mt19937 random(20261215);
    for (int round = 0; round < 60; ++round) {
        QByteArray data = goodData, maps = goodMaps;
        const qsizetype dataSpan = data.size() - vt::CountryDbIndex::kSize + 4 * 700;
        for (int k = 0; k < 6; ++k) {
            data[qsizetype(random() % quint32(dataSpan))] = char(random());
            maps[qsizetype(random() % quint32(maps.size()))] = char(random());
        }
        Replace(files.dataPath, data);
        Replace(files.mapsPath, maps);
        ReadEverything(files.dataPath, data.size());
        ExpectSameReading(files.dataPath);
        DecodeEveryMap(files.mapsPath, dir.File(u"sample.bmp"_s));
        ExpectSameMaps(files.mapsPath, dir.File(u"sample.bmp"_s));
        ASSERT_FALSE(HasFatalFailure()) << "round " << round;
        vt::vtdb::VerifyCountryDb(files.dataPath);
        vt::vtdb::VerifyMapDb(files.mapsPath);
        vt::vtdb::InfoMapDb(files.mapsPath);
        vt::vtdb::ExtractDatabase({files.dataPath, files.mapsPath},
                                  dir.File(u"x"_s + QString::number(round)));
    }
    ExpectReadsInside(watch, false);
}

} // namespace
