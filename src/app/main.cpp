// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/DataFiles.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

// Placeholder until the home screen exists: shows what `vtdb info` says about the data files
// the program would open.
int main()
{
    std::puts("Vantorel: the home screen is not built yet. The data files it would open:");
    const QString data = vt::FindDataFile(QString::fromUtf16(vt::kCountryDbPattern));
    const QString maps = vt::FindDataFile(QString::fromUtf16(vt::kMapDbPattern));
    if (data.isEmpty()) {
        std::puts("no VT*Data.cdb in the program folder or the data folders");
        return 1;
    }
    const QByteArray vtdb = QFile::encodeName(vt::MakeProgramPath(QStringLiteral("vtdb")));
    const QByteArray dataArg = QFile::encodeName(data);
    const QByteArray mapsArg = QFile::encodeName(maps);
    std::fflush(stdout);
    if (maps.isEmpty())
        ::execl(vtdb.constData(), "vtdb", "info", dataArg.constData(), nullptr);
    else
        ::execl(vtdb.constData(), "vtdb", "info", dataArg.constData(), mapsArg.constData(),
                nullptr);
    std::perror("vtdb");
    return 1;
}
