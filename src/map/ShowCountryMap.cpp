// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "map/ShowCountryMap.h"

#include "data/CountryDb.h"
#include "data/DataFiles.h"
#include "data/MapDb.h"
#include "map/MapDlg.h"
#include "platform/Platform.h"
#include "res/Ids.h"

#include <QFile>
#include <QString>

#include <optional>

namespace vt {

namespace {
constexpr char16_t kProgramTitle[] = u"Vantorel"; // the program's default message box caption

void ReportMissingMapDb()
{
    MessageBox(LoadString(id::str::MapDbMissing), QString::fromUtf16(kProgramTitle), MbButtons::Ok,
               MbIcon::None);
}
} // namespace

MapShowResult ShowCountryMap(CDialog& /*owner*/, const CCountryDb& countryDb, int countryIndex)
{
    const int country = countryIndex + 1;
    // The maps of the open database; another database's maps only when it has none.
    const QString mapDbPath = MapDbFor(countryDb.Locate());
    if (mapDbPath.isEmpty()) {
        ReportMissingMapDb();
        return MapShowResult::NoMapDatabase;
    }

    // Without a usable private folder there is no bitmap file; the viewer then opens on an
    // empty picture, as for a record that cannot be shown.
    const std::optional<QString> bitmapPath = MapBitmapPath();
    MapDecodeResult decoded;
    {
        CWaitCursor wait;
        if (bitmapPath)
            decoded = CMapDb::DecodeMap(mapDbPath, country, countryDb.CountryCount(), *bitmapPath);
        else
            decoded.status = MapDecodeStatus::CannotWriteBitmap;
    }
    if (decoded.status == MapDecodeStatus::CannotOpenMapDb) {
        ReportMissingMapDb();
        return MapShowResult::NoMapDatabase;
    }

    {
        // A record that is empty, lies outside the file or does not decompress cleanly is not
        // shown at all: what zlib produced of it would be a bitmap cut short.
        const bool usable = decoded.status == MapDecodeStatus::Written && decoded.recordIntact;
        CMapDlg viewer(usable ? bitmapPath.value_or(QString()) : QString());
        viewer.DoModal();
    }
    if (bitmapPath)
        QFile::remove(*bitmapPath);
    return MapShowResult::Shown;
}

} // namespace vt
