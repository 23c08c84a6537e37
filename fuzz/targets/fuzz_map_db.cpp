// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// Fuzz target: the input is a whole map database. Maps are decoded to the bitmap file and
// the bitmap is loaded into an image by the program's bitmap reader, as the map viewer does. The
// same bytes are read as a flags file (the same layout) and each flag decoded, as the country
// screen does. Every image read must be safe to draw: each pixel names a colour of its table.
#include "FuzzSupport.h"

#include "data/MapDb.h"
#include "platform/Bitmap.h"

#include <QImage>

#include <algorithm>
#include <set>

namespace {

void CheckDrawable(const QImage& image)
{
    if (image.isNull())
        return;
    VT_FUZZ_CHECK(image.width() > 0 && image.height() > 0);
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        VT_FUZZ_CHECK(image.colorCount() >= 2);
    } else if (image.format() == QImage::Format_Indexed8) {
        uchar highest = 0;
        for (int y = 0; y < image.height(); ++y) {
            const uchar* row = image.constScanLine(y);
            for (int x = 0; x < image.width(); ++x)
                highest = std::max(highest, row[x]);
        }
        VT_FUZZ_CHECK(highest < image.colorCount());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vt;
    const QString path = fuzz::ScratchFile(QStringLiteral("VTFuzzMaps.cdb"));
    const QString bitmapPath = fuzz::ScratchFile(QStringLiteral("sample.bmp"));
    fuzz::WriteBytes(path, data, size);

    // The country count comes from the country database; here it is the last entry in use,
    // so that the last map runs to the end of the file as it does in a real pair of files.
    int count = 1;
    {
        CRecordFile file(path);
        const auto table = CMapDb::ReadTable(file);
        VT_FUZZ_CHECK(table.has_value() == (size >= std::size_t(kMapTableSize)));
        if (table) {
            for (int k = kMapTableEntries - 1; k >= 1; --k) {
                if ((*table)[std::size_t(k)] != 0) {
                    count = k;
                    break;
                }
            }
            for (int k = 1; k <= count; ++k) {
                const RecordSpan span = CMapDb::MapRecordSpan(*table, k, count, file.Size());
                VT_FUZZ_CHECK(span.offset == (*table)[std::size_t(k)]);
            }
        }
    }

    const std::set<int> maps = {1, 2, count - 1, count, count + 1};
    for (const int k : maps) {
        const MapDecodeResult result = CMapDb::DecodeMap(path, k, count, bitmapPath);
        VT_FUZZ_CHECK(result.status == MapDecodeStatus::Written);
        VT_FUZZ_CHECK(result.bitmapBytes >= 0 && result.bitmapBytes <= kMapCapacity);
        if (k < 1 || k > count)
            VT_FUZZ_CHECK(result.bitmapBytes == 0 && !result.recordIntact);
        const QByteArray bitmap = fuzz::ReadBytes(bitmapPath);
        VT_FUZZ_CHECK(bitmap.size() == result.bitmapBytes);
        // As the map viewer reads it: a Windows bitmap or nothing.
        const QImage image = LoadBitmapFile(bitmapPath);
        if (bitmap.isEmpty())
            VT_FUZZ_CHECK(image.isNull());
        CheckDrawable(image);

        const std::optional<QByteArray> flag = CMapDb::ReadFlag(path, k, count);
        if (flag) {
            VT_FUZZ_CHECK(k >= 1 && k <= count);
            VT_FUZZ_CHECK(!flag->isEmpty() && flag->size() <= kFlagCapacity);
            const QImage shown = DecodeBitmap(*flag, QSize(64, 32)); // the largest flag shown
            if (!shown.isNull())
                VT_FUZZ_CHECK(shown.width() <= 64 && shown.height() <= 32);
            CheckDrawable(shown);
        }
    }
    return 0;
}
