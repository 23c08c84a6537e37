// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
// The flag bitmaps of the sample database: numbering, size and colour rules, that the
// numbering follows the sample's country order, and that the built flags file holds them.
#include "data/MapDb.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int kFlagHeight = 23;
constexpr int kMinFlagWidth = 17;
constexpr int kMaxFlagWidth = 42;

// The two-letter codes of sample/world/countries.txt in file order ("" for "-").
QStringList SampleCodes()
{
    QStringList codes;
    QFile file(QStringLiteral(VT_SAMPLE_WORLD_DIR "/countries.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return codes;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QString code = line.section(u'\t', 0, 0);
        codes.append(code == u"-"_s ? QString() : code);
    }
    return codes;
}

// flags/NNN.bmp, NNN = the country's row (index + 1) in three digits.
QString FlagPath(int countryIndex)
{
    return QStringLiteral(VT_FLAGS_DIR "/%1.bmp").arg(countryIndex + 1, 3, 10, QLatin1Char('0'));
}

TEST(SampleFlags, EveryBitmapIsNumberedForACountryAndFollowsTheSizeRules)
{
    const QStringList codes = SampleCodes();
    ASSERT_GE(codes.size(), 200);
    ASSERT_LE(codes.size(), 268);

    const QStringList files = QDir(QStringLiteral(VT_FLAGS_DIR)).entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    static const QRegularExpression name(u"^(\\d{3})\\.bmp$"_s);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const auto match = name.match(file);
        ASSERT_TRUE(match.hasMatch()) << "only NNN.bmp belongs in the flag folder";
        const int row = match.captured(1).toInt();
        EXPECT_GE(row, 1);
        EXPECT_LE(row, codes.size()) << "no country has this row";

        QFile raw(QStringLiteral(VT_FLAGS_DIR "/") + file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray bytes = raw.readAll();
        ASSERT_GE(bytes.size(), 54);
        EXPECT_EQ(bytes.left(2), QByteArray("BM"));
        EXPECT_EQ(bytes[28], 8) << "8 bits per pixel";

        QImage image;
        ASSERT_TRUE(image.loadFromData(bytes, "BMP"));
        EXPECT_EQ(image.height(), kFlagHeight);
        EXPECT_GE(image.width(), kMinFlagWidth);
        EXPECT_LE(image.width(), kMaxFlagWidth);
        EXPECT_EQ(image.format(), QImage::Format_Indexed8);
        EXPECT_LE(image.colorCount(), 256);
    }
}

// A few flags whose colours are known, at the row the sample's country order gives them: a
// numbering that is off by one or follows another order shows the wrong flag.
TEST(SampleFlags, KnownFlagsSitAtTheirCountryRow)
{
    struct Probe
    {
        const char* code;
        double x; // fraction of the width
        double y; // fraction of the height
        QRgb colour;
    };
    const Probe probes[] = {
        {"FR", 0.15, 0.5, qRgb(0, 35, 149)},   {"FR", 0.5, 0.5, qRgb(255, 255, 255)},
        {"FR", 0.85, 0.5, qRgb(237, 41, 57)},  {"DE", 0.5, 0.15, qRgb(0, 0, 0)},
        {"DE", 0.5, 0.5, qRgb(221, 0, 0)},     {"DE", 0.5, 0.85, qRgb(255, 206, 0)},
        {"JP", 0.1, 0.1, qRgb(255, 255, 255)}, {"JP", 0.5, 0.5, qRgb(188, 0, 45)},
        {"IT", 0.15, 0.5, qRgb(0, 146, 70)},   {"IT", 0.85, 0.5, qRgb(206, 43, 55)},
    };
    const QStringList codes = SampleCodes();
    for (const Probe& probe : probes) {
        SCOPED_TRACE(probe.code);
        const qsizetype row = codes.indexOf(QString::fromLatin1(probe.code));
        ASSERT_GE(row, 0);
        QImage image(FlagPath(int(row)));
        ASSERT_FALSE(image.isNull());
        const QRgb got = image.pixel(int(probe.x * image.width()), int(probe.y * image.height()));
        // Sources differ in their exact shades; a clearly different colour is a wrong flag.
        const int distance = std::abs(qRed(got) - qRed(probe.colour)) +
                             std::abs(qGreen(got) - qGreen(probe.colour)) +
                             std::abs(qBlue(got) - qBlue(probe.colour));
        EXPECT_LT(distance, 120) << "got " << std::hex << got;
    }
}

// A flag keeps its own proportions: the square Swiss flag is narrower than the 2:1 British one.
TEST(SampleFlags, WidthFollowsTheFlagsProportions)
{
    const QStringList codes = SampleCodes();
    const QImage swiss(FlagPath(int(codes.indexOf(u"CH"_s))));
    const QImage british(FlagPath(int(codes.indexOf(u"GB"_s))));
    ASSERT_FALSE(swiss.isNull());
    ASSERT_FALSE(british.isNull());
    EXPECT_LE(swiss.width(), 26);
    EXPECT_GE(british.width(), 40);
}

// The built VTWorldFlags.cdb holds each flag file at its row, and an empty record for a row
// without one.
TEST(SampleFlags, BuiltIntoTheFlagsFileAtTheirRow)
{
#ifndef VT_SAMPLE_FLAGS_FILE
    GTEST_SKIP() << "the build makes no World database";
#else
    const QStringList codes = SampleCodes();
    for (int row = 0; row < codes.size(); ++row) {
        SCOPED_TRACE(row);
        const auto flag =
            vt::CMapDb::ReadFlag(QStringLiteral(VT_SAMPLE_FLAGS_FILE), row + 1, int(codes.size()));
        QFile file(FlagPath(row));
        if (!file.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(flag);
            continue;
        }
        ASSERT_TRUE(flag);
        EXPECT_EQ(*flag, file.readAll());
    }
#endif
}

} // namespace
