// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// vt_bookmark_churn FOLDER SEED: changes FOLDER/bookmark.dat with the sequence CChurn(SEED)
// gives, without end, until it is killed. Writes one line to standard output when it enters
// its loop. Exits 3 when a change fails.
#include "Churn.h"

#include "marks/BookmarkFile.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: vt_bookmark_churn FOLDER SEED\n");
        return 2;
    }
    vt::CBookmarkFile file(QFile::decodeName(argv[1]));
    vt::test::CChurn churn(std::strtoull(argv[2], nullptr, 10));
    std::puts("ready");
    std::fflush(stdout);
    for (;;) {
        const vt::test::ChurnOp op = churn.Next();
        const bool ok = op.add ? file.AddEntry(op.ref)
                               : file.RemoveEntry(op.ref.Label()) != vt::RemoveResult::Failed;
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(file.LastFailure()->Text()));
            return 3;
        }
    }
}
