// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Extract.h"

#include "Inspect.h"
#include "Source.h"
#include "data/DbWriter.h"
#include "data/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

namespace vt::vtdb {

using namespace Qt::Literals::StringLiterals;

namespace {

// Windows-1252 bytes as text, and whether the text narrows back to exactly those bytes.
QString Decode(const QByteArray& bytes, bool* exact)
{
    QStringDecoder decoder("windows-1252");
    const QString text = decoder.decode(bytes);
    QByteArray again;
    *exact = !decoder.hasError() && NarrowStrict(text, &again) && again == bytes;
    return text;
}

class CExtractor final
{
public:
    CExtractor(QString folder, ExtractResult& out) : root(std::move(folder)), result(out) {}

    void Loss(const QString& what) { result.losses.append(what); }

    // Plain writes: the folder was empty or new, so nothing is replaced, and a failed extract
    // is simply run again (the build tool's outputs are the ones written through a temporary
    // file and synced). The first failure ends the writing.
    bool Write(const QString& relative, const QByteArray& bytes)
    {
        if (!result.errors.isEmpty())
            return false;
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            result.errors.append(path + u": " + file.errorString());
            return false;
        }
        return true;
    }

    // Drops the database's terminator and any NUL padding after it; a NUL followed by other
    // bytes loses those bytes, which is reported.
    void DropFromNul(QByteArray& bytes, const QString& what, bool terminated)
    {
        if (terminated && nulTerminated && bytes.endsWith('\0'))
            bytes.chop(1);
        const qsizetype nul = bytes.indexOf('\0');
        if (nul < 0)
            return;
        if (bytes.count('\0') == bytes.size() - nul)
            ++paddingDropped;
        else
            Loss(what + u": bytes from a NUL on dropped");
        bytes.truncate(nul);
    }

    // Adds `bytes` at the end of a file written by this extract (made when missing).
    bool Append(const QString& relative, const QByteArray& bytes)
    {
        const QString path = QDir(root).filePath(relative);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append) ||
            file.write(bytes) != bytes.size() || !file.flush()) {
            result.errors.append(path + u": " + file.errorString());
            return false;
        }
        return true;
    }

    // A name as one line of a list file, or "<empty>" for an empty record.
    QString NameLine(const RecordCheck& r, qsizetype capacity, const QString& what, bool anyText,
                     bool terminated = true)
    {
        if (r.state == RecordState::Empty)
            return u"<empty>"_s;
        if (r.state != RecordState::Fine && r.state != RecordState::TooLong) {
            Loss(what + u": damaged record, written as <empty>");
            return u"<empty>"_s;
        }
        QByteArray bytes = r.bytes;
        if (r.state == RecordState::TooLong)
            Loss(what + u": longer than " + QString::number(capacity) + u" bytes, cut");
        DropFromNul(bytes, what, terminated);
        bool exact = true;
        QString text = Decode(bytes, &exact);
        if (!exact)
            Loss(what + u": bytes that Windows-1252 text cannot hold");
        if (text.contains(u'\n') || text.contains(u'\r') || text.contains(u'\t')) {
            Loss(what + u": line breaks or tabs replaced by spaces");
            text.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
        }
        // A country name follows its code and a tab, so only "<empty>" is ambiguous there; a
        // category or subcategory line must not look blank, indented or like a comment.
        if (text == u"<empty>" || (!anyText && (text.trimmed().isEmpty() || text.startsWith(u'#') ||
                                                text.front().isSpace())))
            Loss(what + u": a name the list file cannot hold exactly");
        return text;
    }

    void Country(const QString& path)
    {
        CRecordFile file(path);
        if (!file.IsOpen() || file.Size() < CountryDbIndex::kSize) {
            result.errors.append(path + u": not a country database");
            return;
        }
        CCountryDb db(path);
        if (db.Open() == 0) {
            result.errors.append(path + u": cannot be opened");
            return;
        }
        const CountryDbIndex& index = db.Index();
        const CRecordArea area = CountryRecordArea(file);
        countryCount = db.CountryCount();
        if (index.StoredCountryCount() != countryCount)
            Loss(u"index: stored country count "_s + QString::number(index.StoredCountryCount()));
        if (index.StoredCategoryCount() != db.CategoryCount())
            Loss(u"index: stored category count "_s + QString::number(index.StoredCategoryCount()));

        const std::vector<RecordEntry> records = CountryDbRecords(index);
        auto of = [&records](RecordKind kind) {
            std::vector<const RecordEntry*> out;
            for (const RecordEntry& record : records)
                if (record.kind == kind)
                    out.push_back(&record);
            return out;
        };
        QString countries = u"# CODE<TAB>Name, in list order (- for no code)\n"_s;
        for (const RecordEntry* name : of(RecordKind::Name)) {
            const QString what = u"country "_s + QString::number(name->number);
            const CountryDbIndex::Code slot = index.CodeOf(name->number);
            QString code = u"-"_s;
            if (slot.Present()) {
                const char pair[2] = {char(slot.first), char(slot.second)};
                const QByteArray bytes(pair, 2);
                bool exact = true;
                code = Decode(bytes, &exact);
                if (!exact || bytes[1] == '\0' || code.contains(u'\t') || code.contains(u'\n') ||
                    code.contains(u'\r') || code.startsWith(u'#') || code.trimmed().isEmpty())
                    Loss(what + u": a code the list file cannot hold exactly");
                code.replace(u'\t', u' ').replace(u'\n', u' ').replace(u'\r', u' ');
            } else if (slot.second != 0) {
                Loss(what + u": second code byte after a 0 byte dropped");
            }
            const RecordCheck r = CheckRecord(area, *name);
            countries += code + u'\t' + NameLine(r, kNameCapacity, what, true) + u'\n';
        }
        Write(u"countries.txt"_s, countries.toUtf8());

        // Categories with their subcategories, handed out by the counts as the program does.
        const int total = db.SubcategoryTotal();
        int next = 1;
        QString categories = u"# Category, then its subcategories indented\n"_s;
        for (const RecordEntry* category : of(RecordKind::Category)) {
            const QString what = u"category "_s + QString::number(category->number);
            const RecordCheck r = CheckRecord(area, *category);
            qint32 stored = 0;
            if (r.Readable()) {
                const CategoryFields fields = ParseCategoryRecord(r.bytes);
                if (r.state != RecordState::Fine || r.bytes.size() != kCategoryCapacity)
                    Loss(what + u": not a sound " + QString::number(kCategoryCapacity) +
                         u"-byte category record, read as the program reads it");
                RecordCheck name = r;
                name.state = RecordState::Fine;
                name.bytes = fields.name;
                const qsizetype nul = name.bytes.indexOf('\0');
                if (nul >= 0 && name.bytes.mid(nul).count('\0') != name.bytes.size() - nul)
                    Loss(what + u": bytes after the name's NUL dropped");
                if (nul >= 0)
                    name.bytes.truncate(nul);
                categories += NameLine(name, kCategoryNameBytes, what, false, false) + u'\n';
                stored = fields.storedCount;
            } else {
                if (r.state != RecordState::Empty)
                    Loss(what + u": damaged record, written as <empty>");
                categories += u"<empty>\n"_s;
            }
            const SubcategoryRange range = SubcategoriesOf(next, stored);
            if (range.count != stored)
                Loss(what + u": subcategory count " + QString::number(stored) + u" read as " +
                     QString::number(range.count));
            if (range.count > 0 && range.End() - 1 > total)
                Loss(what + u": subcategories " +
                     RangeText(std::max(next, total + 1), range.End() - 1) + u" past the total " +
                     QString::number(total));
            for (; next < range.End(); ++next) {
                const RecordCheck sub =
                    CheckRecord(area, index.SubcategorySpan(next), kSubcategoryCapacity);
                categories += u"    "_s +
                              NameLine(sub, kSubcategoryCapacity,
                                       u"subcategory "_s + QString::number(next), false) +
                              u'\n';
            }
        }
        Write(u"categories.txt"_s, categories.toUtf8());
        // Subcategories no category holds: the program shows neither them nor their data.
        if (next <= total)
            Loss(u"subcategories "_s + RangeText(next, total) +
                 u": in no category, left out with their data");

        for (const RecordEntry* text : of(RecordKind::DataText)) {
            const int n = text->number, s = text->subcategory;
            if (s >= next)
                continue;
            const QString what = u"data "_s + QString::number(n) + u'/' + QString::number(s);
            const RecordCheck r = CheckRecord(area, *text);
            if (r.state == RecordState::Empty)
                continue;
            if (r.state != RecordState::Fine && r.state != RecordState::TooLong) {
                Loss(what + u": damaged record, left out");
                continue;
            }
            QByteArray bytes = r.bytes;
            if (r.state == RecordState::TooLong)
                Loss(what + u": longer than " + QString::number(kDataTextCapacity) +
                     u" bytes, cut");
            DropFromNul(bytes, what, true);
            bool exact = true;
            const QString decoded = Decode(bytes, &exact);
            if (!exact)
                Loss(what + u": bytes that Windows-1252 text cannot hold");
            Write(u"data/"_s + NumberName(n) + u'/' + NumberName(s) + u".html", decoded.toUtf8());
        }
    }

    // A map database (maps/NNN.bmp) or a flags file (flags/NNN.bmp).
    void Bitmaps(const QString& path, bool flags)
    {
        CRecordFile file(path);
        const auto table = CMapDb::ReadTable(file);
        const QString kind = flags ? u"flag"_s : u"map"_s;
        if (!table) {
            result.errors.append(path + u": not a " + kind + u" database");
            return;
        }
        const MapCount count = MapCountFor(
            path, *table, countryCount > 0 ? std::optional<int>(countryCount) : std::nullopt);
        int& written = flags ? flagCount : mapCount;
        written = std::clamp(count.count, 0, kMaxCountries);
        const RecordKind recordKind = flags ? RecordKind::Flag : RecordKind::Map;
        const qsizetype capacity = CapacityOf(recordKind);
        const CRecordArea area = MapRecordArea(file);
        for (const RecordEntry& record : MapDbRecords(*table, written, file.Size(), recordKind)) {
            const int k = record.number;
            const RecordCheck r = CheckRecord(area, record);
            if (r.state == RecordState::Empty)
                continue;
            const QString what = kind + u' ' + QString::number(k);
            if (r.state != RecordState::Fine && r.state != RecordState::TooLong) {
                Loss(what + u": damaged record, left out");
                continue;
            }
            if (r.state == RecordState::TooLong)
                Loss(what + u": longer than " + QString::number(capacity) + u" bytes, cut");
            Write((flags ? u"flags/"_s : u"maps/"_s) + NumberName(k) + u".bmp", r.bytes);
        }
    }

    // True when the file at `path` holds exactly `rebuilt`; false when it differs or cannot be
    // read. The file is read in pieces: its size costs no memory.
    static bool SameBytes(const QString& path, const QByteArray& rebuilt)
    {
        CRecordFile original(path);
        if (!original.IsOpen() || original.Size() != rebuilt.size())
            return false;
        constexpr qint64 kPiece = 1 << 20;
        QByteArray piece(kPiece, Qt::Uninitialized);
        for (qint64 at = 0; at < original.Size(); at += kPiece) {
            const qint64 length = std::min(kPiece, original.Size() - at);
            if (!original.ReadInto(piece.data(), at, length) ||
                std::memcmp(piece.constData(), rebuilt.constData() + at, size_t(length)) != 0)
                return false;
        }
        return true;
    }

    // Builds the written folder again and compares with the originals: byte for byte, and
    // where the bytes differ (another writer's compression), record by record.
    void CompareRebuild(const QString& countryPath, const QString& mapPath, const QString& flagPath)
    {
        if (!result.errors.isEmpty())
            return;
        DatabaseSource source;
        if (!countryPath.isEmpty()) {
            QStringList errors;
            const auto folder = ReadSourceFolder(root, &errors);
            if (!folder) {
                Loss(u"the written folder does not build: "_s + errors.value(0));
                return;
            }
            source = folder->database;
        } else {
            // Maps or flags alone: rebuild them from the bitmaps written.
            source.countries.resize(size_t(std::max(mapCount, flagCount)));
            for (int k = 1; k <= int(source.countries.size()); ++k) {
                QFile map(QDir(root).filePath(u"maps/"_s + NumberName(k) + u".bmp"));
                if (map.open(QIODevice::ReadOnly))
                    source.countries[size_t(k - 1)].map = map.readAll();
                QFile flag(QDir(root).filePath(u"flags/"_s + NumberName(k) + u".bmp"));
                if (flag.open(QIODevice::ReadOnly))
                    source.countries[size_t(k - 1)].flag = flag.readAll();
            }
        }
        std::vector<QString> recompressed; // files whose records are the same, bytes not
        auto compare = [&](const QString& path, const std::optional<QByteArray>& rebuilt,
                           FileKind kind) {
            if (path.isEmpty())
                return;
            if ((!rebuilt || !SameBytes(path, *rebuilt)) && CompareRecords(path, rebuilt, kind))
                recompressed.push_back(path);
        };
        compare(countryPath, BuildCountryDb(source), FileKind::CountryDb);
        compare(mapPath, BuildMapDb(source), FileKind::MapDb);
        compare(flagPath, BuildFlagDb(source), FileKind::FlagDb);
        if (paddingDropped > 0)
            result.notes.append(QStringLiteral("%1 records: NUL padding after the text not kept")
                                    .arg(paddingDropped));
        if (recompressed.empty())
            return;
        // Another writer's zlib level: when one level reproduces every stream, record it, so
        // building again gives the very bytes (when the layout is the same too).
        const std::optional<int> level = CommonLevel(countryPath, mapPath, flagPath);
        if (level && *level != source.compressionLevel) {
            source.compressionLevel = *level;
            Append(u"database.txt"_s, QStringLiteral("# The zlib level of the records.\n"
                                                     "compression = %1\n")
                                          .arg(*level)
                                          .toUtf8());
        }
        for (const QString& path : recompressed) {
            const FileKind kind = GuessKind(path);
            const auto rebuilt = kind == FileKind::CountryDb ? BuildCountryDb(source)
                                 : kind == FileKind::MapDb   ? BuildMapDb(source)
                                                             : BuildFlagDb(source);
            const QString name = QFileInfo(path).fileName();
            if (level && rebuilt && SameBytes(path, *rebuilt))
                result.notes.append(name + QStringLiteral(": records at zlib level %1, recorded "
                                                          "as \"compression = %1\"; building "
                                                          "again gives the same bytes")
                                               .arg(*level));
            else
                result.notes.append(name + u": building the folder again gives the same "
                                           u"records, compressed differently");
        }
    }

    // True when every decompressed record of the file at `path` equals the rebuilt file's;
    // otherwise a loss names the first that differs.
    bool CompareRecords(const QString& path, const std::optional<QByteArray>& rebuilt,
                        FileKind kind)
    {
        const QString name = QFileInfo(path).fileName();
        QTemporaryDir scratch;
        const QString copy = scratch.filePath(u"rebuilt.cdb"_s);
        QString different = u"it does not build"_s;
        if (rebuilt && scratch.isValid() && WriteWholeFile(copy, *rebuilt))
            different = FirstDifferentRecord(path, copy, kind);
        if (different.isEmpty())
            return true;
        Loss(name + u": building the folder again gives different records (first: " + different +
             u')');
        return false;
    }

    // The one zlib level (0 … 9) at which every record of the given files compresses to its
    // stored bytes; nothing when there is none (another compressor, or levels that differ).
    std::optional<int> CommonLevel(const QString& countryPath, const QString& mapPath,
                                   const QString& flagPath)
    {
        std::vector<int> levels = {9, 6, 1, 2, 3, 4, 5, 7, 8, 0};
        auto check = [&](const CRecordArea& area, const std::vector<RecordEntry>& records) {
            for (const RecordEntry& record : records) {
                if (levels.empty())
                    return;
                if (record.span.length == 0)
                    continue;
                const RecordCheck r = CheckRecord(area, record);
                const auto stored = area.Read(record.span);
                if (r.state != RecordState::Fine || !stored) {
                    levels.clear();
                    return;
                }
                std::erase_if(levels, [&](int l) { return Deflate(r.bytes, l) != *stored; });
            }
        };
        if (!countryPath.isEmpty()) {
            CRecordFile file(countryPath);
            CCountryDb db(countryPath);
            if (db.Open() == 0)
                return std::nullopt;
            check(CountryRecordArea(file), CountryDbRecords(db.Index()));
        }
        for (const auto& [path, kind] :
             {std::pair{mapPath, RecordKind::Map}, std::pair{flagPath, RecordKind::Flag}}) {
            if (path.isEmpty())
                continue;
            CRecordFile file(path);
            const auto table = CMapDb::ReadTable(file);
            const int n = path == mapPath ? mapCount : flagCount;
            if (!table)
                return std::nullopt;
            check(MapRecordArea(file), MapDbRecords(*table, n, file.Size(), kind));
        }
        if (levels.empty())
            return std::nullopt;
        return levels.front();
    }

    // The first record (or count or code) in which two databases of one kind differ, as
    // "names 3", "data 2/4", "maps 7"…; empty when every record decompresses to the same
    // bytes (trailing NUL padding aside, which paddingDropped has counted already).
    QString FirstDifferentRecord(const QString& aPath, const QString& bPath, FileKind kind)
    {
        CRecordFile a(aPath), b(bPath);
        // The first pair of records that decompress to different bytes, named "names 3".
        auto firstDifferent = [&](const CRecordArea& x, const std::vector<RecordEntry>& xs,
                                  const CRecordArea& y, const std::vector<RecordEntry>& ys) {
            for (size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
                RecordCheck p = CheckRecord(x, xs[i]);
                RecordCheck q = CheckRecord(y, ys[i]);
                if ((p.state == RecordState::Empty) != (q.state == RecordState::Empty))
                    return Label(xs[i]);
                if (paddingDropped > 0) {
                    while (p.bytes.endsWith('\0'))
                        p.bytes.chop(1);
                    while (q.bytes.endsWith('\0'))
                        q.bytes.chop(1);
                }
                if (p.bytes != q.bytes)
                    return Label(xs[i]);
            }
            return QString();
        };
        if (kind != FileKind::CountryDb) {
            const auto ta = CMapDb::ReadTable(a), tb = CMapDb::ReadTable(b);
            if (!ta || !tb)
                return u"table"_s;
            const int n = MapCountFor(aPath, *ta,
                                      countryCount > 0 ? std::optional(countryCount) : std::nullopt)
                              .count;
            const RecordKind recordKind =
                kind == FileKind::FlagDb ? RecordKind::Flag : RecordKind::Map;
            return firstDifferent(MapRecordArea(a), MapDbRecords(*ta, n, a.Size(), recordKind),
                                  MapRecordArea(b), MapDbRecords(*tb, n, b.Size(), recordKind));
        }
        CCountryDb da(aPath), db(bPath);
        if (da.Open() == 0 || db.Open() == 0)
            return u"index"_s;
        const CountryDbIndex &ia = da.Index(), &ib = db.Index();
        using I = CountryDbIndex;
        for (int w :
             {int(I::kCountryCountWord), int(I::kCategoryCountWord), int(I::kSubcategoryTotalWord)})
            if (ia.Word(w) != ib.Word(w))
                return u"index word "_s + QString::number(w);
        if (std::memcmp(ia.bytes.data() + I::kCodeByte, ib.bytes.data() + I::kCodeByte,
                        2 * (kMaxCountries + 1)) != 0)
            return u"country codes"_s;
        return firstDifferent(CountryRecordArea(a), CountryDbRecords(ia), CountryRecordArea(b),
                              CountryDbRecords(ib));
    }

    // "names 3", "data 2/4", "maps 7"…
    static QString Label(const RecordEntry& record)
    {
        switch (record.kind) {
        case RecordKind::Name:
            return u"names "_s + QString::number(record.number);
        case RecordKind::Category:
            return u"categories "_s + QString::number(record.number);
        case RecordKind::Subcategory:
            return u"subcategories "_s + QString::number(record.number);
        case RecordKind::DataText:
            return u"data "_s + QString::number(record.number) + u'/' +
                   QString::number(record.subcategory);
        case RecordKind::Map:
            return u"maps "_s + QString::number(record.number);
        case RecordKind::Flag:
            return u"flags "_s + QString::number(record.number);
        }
        return {};
    }

    int countryCount = 0;
    int mapCount = 0;
    int flagCount = 0;
    bool nulTerminated = false; // the texts are stored with a terminating NUL
    int paddingDropped = 0;     // records whose NUL padding was not written

private:
    QString root;
    ExtractResult& result;
};

QString DatabaseNameOf(const QString& path)
{
    const auto parts = ParseDbFileName(QFileInfo(path).fileName());
    return parts && IsValidDatabaseName(parts->name) ? parts->name : QString();
}

// True when every name, subcategory name and data text of the country database that holds
// bytes ends in a NUL (and there is at least one): its writer stored texts with their
// terminator. Stops at the first text without one.
bool TextsEndInNul(const QString& path)
{
    CRecordFile file(path);
    CCountryDb db(path);
    if (!file.IsOpen() || db.Open() == 0)
        return false;
    const CRecordArea area = CountryRecordArea(file);
    int seen = 0;
    for (const RecordEntry& record : CountryDbRecords(db.Index())) {
        if (record.kind == RecordKind::Category)
            continue;
        const RecordCheck r = CheckRecord(area, record);
        if (r.state != RecordState::Fine)
            continue; // empty or damaged: says nothing about the convention
        ++seen;
        if (!r.bytes.endsWith('\0'))
            return false;
    }
    return seen > 0;
}

} // namespace

ExtractResult ExtractDatabase(const QStringList& files, const QString& folder)
{
    ExtractResult result;
    QString countryPath, mapPath, flagPath;
    for (const QString& file : files) {
        if (!QFileInfo(file).isFile()) {
            result.errors.append(file + u": not a file");
            continue;
        }
        const FileKind kind = GuessKind(file);
        QString& slot = kind == FileKind::CountryDb ? countryPath
                        : kind == FileKind::MapDb   ? mapPath
                                                    : flagPath;
        if (!slot.isEmpty())
            result.errors.append(file + u": only one file of each kind can be extracted at once");
        slot = file;
    }
    if (!result.errors.isEmpty())
        return result;
    const QDir out(folder);
    if (out.exists() && !out.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        result.errors.append(folder + u": not empty; extract writes into an empty folder only");
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.errors.append(folder + u": cannot be created");
        return result;
    }
    CExtractor extractor(folder, result);
    const QString name = DatabaseNameOf(!countryPath.isEmpty() ? countryPath
                                        : !mapPath.isEmpty()   ? mapPath
                                                               : flagPath);
    extractor.nulTerminated = !countryPath.isEmpty() && TextsEndInNul(countryPath);
    QString settings;
    if (!name.isEmpty())
        settings += u"name = "_s + name + u'\n';
    if (extractor.nulTerminated) {
        settings += u"# Every name and text is stored with a NUL after it.\nterminator = nul\n"_s;
        result.notes.append(u"texts end in a NUL: recorded as \"terminator = nul\" in "
                            u"database.txt"_s);
    }
    if (!settings.isEmpty())
        extractor.Write(u"database.txt"_s, settings.toUtf8());
    if (!countryPath.isEmpty())
        extractor.Country(countryPath);
    if (!mapPath.isEmpty())
        extractor.Bitmaps(mapPath, false);
    if (!flagPath.isEmpty())
        extractor.Bitmaps(flagPath, true);
    if (result.errors.isEmpty())
        extractor.CompareRebuild(countryPath, mapPath, flagPath);
    result.written = result.errors.isEmpty();
    return result;
}

} // namespace vt::vtdb
