// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// vt_fuzz_seeds OUTDIR: writes the seed corpus of every fuzz target to OUTDIR/<target>/.
#include "Seeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vt_fuzz_seeds OUTDIR\n");
        return 2;
    }
    const QDir out(QFile::decodeName(argv[1]));
    for (const QString& target : vt::fuzz::TargetNames()) {
        const QString folder = out.filePath(target);
        if (!QDir().mkpath(folder))
            return 1;
        for (const vt::fuzz::Seed& seed : vt::fuzz::SeedsFor(target)) {
            QFile file(folder + u'/' + seed.name);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(seed.bytes) != seed.bytes.size())
                return 1;
        }
    }
    return 0;
}
