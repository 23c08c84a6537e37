// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Inspect.h"

#include "data/DataFiles.h"
#include "data/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace vt::vtdb {

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the records of country, map and flag databases and turns the results into lines of text.
// The verify and info functions first read the file's index or table and stop with a single line
// when that fails. Then they walk the entries it describes, pass each span through CheckRecord and
// act on the state that comes back. Verify words each fault and gathers the lines in a CFaultList,
// while info adds the same results up in KindStats and reports soundness through a flag.
QString Describe(const RecordCheck& r, qsizetype capacity, const CRecordArea& area)
{
    // An empty result means there is nothing to report. VerifyMapDb builds on that: its own bitmap
    // and size tests run only while this message is empty.
    switch (r.state) {
    case RecordState::Empty:
    case RecordState::Fine:
        return {};
    case RecordState::EndsBeforeStart:
        // The length is negative here, so the sum is the end the index gave: start 500 with length
        // -20 reads "ends at 480".
        return QStringLiteral("ends at %1, before its start").arg(r.start + r.length);
    case RecordState::Outside:
        return QStringLiteral("spans %1 … %2, outside the records (%3 … %4)")
            .arg(r.start)
            .arg(r.start + r.length)
            .arg(area.First())
            .arg(area.End());
    case RecordState::Damaged:
        // The second number is what zlib produced before the fault, and 0 when the area gave no
        // inflate result at all.
        return QStringLiteral("%1 bytes are not a complete zlib stream (%2 bytes came out)")
            .arg(r.length)
            .arg(r.bytes.size());
    case RecordState::TrailingBytes:
        return QStringLiteral("%1 bytes after the end of its zlib stream").arg(r.unused);
    case RecordState::TooLong:
        return QStringLiteral("decompresses to more than its capacity of %1 bytes").arg(capacity);
    }
    // Only a value outside the enumerators gets here. With no default label above, the compiler
    // can warn about a state that was added without a text.
    return {};
}

// Gives located faults their shared shape, such as "data 2/4 at offset 9000: 3 bytes after the end
// of its zlib stream". For a fault in the index itself, the offset is that of the stored word, not
// of a record.
QString Fault(const QString& table, const QString& entry, qint64 offset, const QString& message)
{
    return table + u' ' + entry + u" at offset " + QString::number(offset) + u": " + message;
}

// Running totals over one kind of record. Only Fine records feed the byte sums and the largest
// entry, so damaged ones cannot distort those figures.
struct KindStats
{
    int records = 0;
    int empty = 0;
    int faulty = 0;
    qint64 compressed = 0;
    qint64 decompressed = 0;
    qint64 largest = 0;
    QString largestEntry;

    // Puts a record into exactly one of empty, faulty or fine, so records - empty - faulty is the
    // number behind the byte sums. TooLong and TrailingBytes count as faulty although they carry
    // bytes.
    void Add(const RecordCheck& r, const QString& entry)
    {
        ++records;
        if (r.state == RecordState::Empty) {
            ++empty;
            return;
        }
        if (r.state != RecordState::Fine) {
            ++faulty;
            return;
        }
        compressed += r.length;
        decompressed += r.bytes.size();
        // The isEmpty test lets the first fine record in even when it decompresses to 0 bytes. On
        // a tie the strict comparison keeps the earlier entry.
        if (r.bytes.size() > largest || largestEntry.isEmpty()) {
            largest = r.bytes.size();
            largestEntry = entry;
        }
    }

    QString Line(const QString& kind) const
    {
        // The negative width pads the kind on its right to 15 characters, the same width as the
        // literal "country codes  " in InfoCountryDb, so the colons line up.
        QString line = QStringLiteral("%1: %2 records, %3 empty, %4 bytes compressed, %5 bytes "
                                      "decompressed")
                           .arg(kind, -15)
                           .arg(records)
                           .arg(empty)
                           .arg(compressed)
                           .arg(decompressed);
        // largestEntry stays empty until a fine record was added, so a kind without one gets no
        // "largest" part.
        if (!largestEntry.isEmpty())
            line += QStringLiteral(", largest %1 bytes (%2)").arg(largest).arg(largestEntry);
        if (faulty > 0)
            line += QStringLiteral(", %1 faulty (see verify)").arg(faulty);
        return line;
    }
};

// The index block of a country database, read through the primitive.
struct CountryImage
{
    CountryDbIndex index;
    qint64 size = 0;
    qint64 recordEnd = 0; // where the records end and the index block starts
    // Counts in 4-byte words from the start of the index block: with recordEnd 1000, word 3 lies
    // at file offset 1012.
    qint64 WordOffset(int w) const { return recordEnd + 4 * qint64(w); }
};

// Reads only the index block, no record. When it returns nothing it has set *fault, which must not
// be null; on success *fault is left as it was.
std::optional<CountryImage> ReadCountryImage(CRecordFile& file, QString* fault)
{
    if (!file.IsOpen()) {
        *fault = u"file cannot be opened"_s;
        return std::nullopt;
    }
    CountryImage image;
    image.size = file.Size();
    image.recordEnd = CountryDbIndex::RecordAreaEnd(image.size);
    // The size is not tested beforehand: a read that yields nothing is what tells that the file is
    // too short for the block.
    const auto block = file.Read(image.recordEnd, CountryDbIndex::kSize);
    if (!block) {
        *fault = Fault(u"file"_s, u"size"_s, 0,
                       QStringLiteral("%1 bytes, shorter than its %2-byte index block")
                           .arg(image.size)
                           .arg(CountryDbIndex::kSize));
        return std::nullopt;
    }
    std::memcpy(image.index.bytes.data(), block->constData(), size_t(CountryDbIndex::kSize));
    return image;
}

// Whether each stored count is within its table's range (the reader copes with any value, but
// a sound file stores them in range).
bool CountsInRange(const CountryDbIndex& index)
{
    const auto counts = index.StoredCounts();
    return std::all_of(counts.begin(), counts.end(),
                       [](const StoredCount& count) { return count.InRange(); });
}

// The faults of one verify run. Each table lists its first kListed faults and sums up the rest
// in one line, so a wholly broken index (up to 34 000 faulty records) still gives a report a
// person can read; every record is checked either way.
class CFaultList final
{
public:
    static constexpr int kListed = 50;

    // `line` makes the fault's line; it is only called for a fault that is listed.
    void Add(const QString& table, auto&& line)
    {
        // A linear search will do for the few table names there are. The vector keeps the tables
        // in the order of their first fault, which becomes the order of the summary lines.
        auto it = std::find_if(counts.begin(), counts.end(),
                               [&](const auto& entry) { return entry.first == table; });
        if (it == counts.end()) {
            counts.emplace_back(table, 0);
            // emplace_back may have moved the elements and made the old iterator invalid, so it is
            // taken afresh.
            it = counts.end() - 1;
        }
        // The count goes up for unlisted faults too. With 53 faults in one table, the first 50 get
        // a line and Finish reports 3 more.
        if (++it->second <= kListed)
            lines.append(line());
    }
    // A fault of the file as a whole, always listed.
    void Note(const QString& line) { lines.append(line); }

    // Callable on an rvalue only, because it moves the lines out and leaves the list spent. The
    // summaries come after all listed faults and notes.
    QStringList Finish() &&
    {
        for (const auto& [table, count] : counts)
            if (count > kListed)
                lines.append(QStringLiteral("%1: %2 more faults not listed")
                                 .arg(table)
                                 .arg(count - kListed));
        return std::move(lines);
    }

private:
    QStringList lines;
    std::vector<std::pair<QString, int>> counts;
};

// The table a record is listed under by verify, and its entry there ("3", "2/4").
QString TableOf(RecordKind kind)
{
    switch (kind) {
    case RecordKind::Name:
        return u"names"_s;
    case RecordKind::Category:
        return u"categories"_s;
    case RecordKind::Subcategory:
        return u"subcategories"_s;
    case RecordKind::DataText:
        return u"data"_s;
    case RecordKind::Map:
        return u"maps"_s;
    case RecordKind::Flag:
        return u"flags"_s;
    }
    return {};
}

QString EntryOf(const RecordEntry& record)
{
    // A data text is identified by country and subcategory together, so this kind needs two
    // numbers.
    if (record.kind == RecordKind::DataText)
        return QString::number(record.number) + u'/' + QString::number(record.subcategory);
    return QString::number(record.number);
}

} // namespace

FileKind GuessKind(const QString& path)
{
    // A name that fits the pattern settles the kind without opening the file.
    if (const auto parts = ParseDbFileName(QFileInfo(path).fileName()))
        return parts->file == DbFile::Data   ? FileKind::CountryDb
               : parts->file == DbFile::Maps ? FileKind::MapDb
                                             : FileKind::FlagDb;
    CRecordFile file(path);
    const auto head = file.Read(0, 8);
    // Entry 1 equal to the table's own size means that the first record starts right behind the
    // table. A file that gives no 8 bytes fails this test and is taken for a country database.
    if (head && ReadLe32(head->constData()) == 0 &&
        ReadLe32(head->constData() + 4) == kMapTableSize)
        return FileKind::MapDb;
    return FileKind::CountryDb;
}

RecordCheck CheckRecord(const CRecordArea& area, const RecordEntry& record)
{
    // The kind fixes the capacity, so a caller walking an entry list cannot pair a record with
    // another kind's limit.
    return CheckRecord(area, record.span, CapacityOf(record.kind));
}

// Tests run from cheap to costly: zero length, negative length, bounds, and only then
// decompression. start and length are filled in for every outcome because the messages need them;
// bytes stays empty unless inflating gave a result.
RecordCheck CheckRecord(const CRecordArea& area, RecordSpan span, qsizetype capacity)
{
    RecordCheck r;
    r.start = span.offset;
    r.length = span.length;
    // The state is Empty by default, so nothing has to be set. An empty record is accepted
    // wherever its offset points, even outside the area.
    if (r.length == 0)
        return r;
    // Sorted out before Holds is asked, so that a negative length gets its own state and not
    // Outside.
    if (r.length < 0) {
        r.state = RecordState::EndsBeforeStart;
        return r;
    }
    if (!area.Holds(span)) {
        r.state = RecordState::Outside;
        return r;
    }
    // A full database has up to 34 000 records: the output room is set up once per thread.
    // InflateRecord reads the record in pieces and stops as soon as the stream ends, fails or
    // passes the capacity, so a damaged table whose spans cover the whole file costs no more
    // than a sound one.
    thread_local QByteArray out;
    // The buffer only grows. A later call with a smaller capacity reuses the larger buffer, and
    // the capacity argument passed to Inflate keeps the output within that call's limit.
    if (out.size() < capacity)
        out.resize(capacity);
    const std::optional<InflateResult> inflated = area.Inflate(span, out.data(), capacity);
    if (!inflated) {
        r.state = RecordState::Damaged; // the file changed under us
        return r;
    }
    // This constructor copies the bytes, which is needed because the next check on this thread
    // overwrites the buffer.
    r.bytes = QByteArray(out.constData(), inflated->produced);
    // cut is tested first, so an overfull record is TooLong whatever complete says. unused is
    // looked at only for a complete stream and stays 0 in the other cases.
    if (inflated->cut)
        r.state = RecordState::TooLong;
    else if (!inflated->complete)
        r.state = RecordState::Damaged;
    else if ((r.unused = inflated->unused) > 0)
        r.state = RecordState::TrailingBytes;
    else
        r.state = RecordState::Fine;
    return r;
}

// Compares the stored counts with their ranges, puts the records through CheckRecord and checks
// the categories' contents against the index total. Only an unreadable index ends the run early;
// any other fault is noted and the walk goes on.
QStringList VerifyCountryDb(const QString& path)
{
    CFaultList faults;
    CRecordFile file(path);
    QString fault;
    const auto image = ReadCountryImage(file, &fault);
    if (!image)
        return {fault};
    const CRecordArea area = CountryRecordArea(file);
    const CountryDbIndex& index = image->index;
    for (const StoredCount& count : index.StoredCounts())
        if (!count.InRange())
            faults.Note(Fault(u"index"_s, QString::fromUtf16(count.what),
                              image->WordOffset(count.word), count.Fault()));
    // The total the reader works with, which may differ from the stored word; InfoCountryDb prints
    // both.
    const int subcategories = index.SubcategoryTotal();

    if (const qint64 firstName = index.NameSpan(1).offset; firstName != 0)
        faults.Note(
            Fault(u"names"_s, u"1"_s, image->WordOffset(CountryDbIndex::kNameWord + 1),
                  QStringLiteral("starts at %1; the names are read from offset 0").arg(firstName)));

    // The categories' counts against the total, once the categories are checked.
    qint64 sum = 0;
    bool sumChecked = false;
    // Called at the first subcategory or data text, so that its line follows the category faults,
    // and again after the loop for a file that has neither. It relies on the categories coming
    // first in CountryDbRecords: one that came later would be missing from sum.
    const auto checkSum = [&] {
        if (sumChecked)
            return;
        sumChecked = true;
        // Categories counting 3, 4 and 2 give 9; with a total of 10 the line reads "10, but the
        // categories count 9 subcategories".
        if (sum != subcategories)
            faults.Note(Fault(u"index"_s, u"subcategory total"_s,
                              image->WordOffset(CountryDbIndex::kSubcategoryTotalWord),
                              QStringLiteral("%1, but the categories count %2 subcategories")
                                  .arg(subcategories)
                                  .arg(sum)));
    };
    for (const RecordEntry& record : CountryDbRecords(index)) {
        if (record.kind == RecordKind::Subcategory || record.kind == RecordKind::DataText)
            checkSum();
        // A full database has up to 34 000 data records, nearly all fine; an empty record has
        // nothing to check.
        if (record.kind == RecordKind::DataText && record.span.length == 0)
            continue;
        // Looked up here and not left to the other overload, because Describe needs the same
        // figure for its TooLong text.
        const qsizetype capacity = CapacityOf(record.kind);
        const RecordCheck r = CheckRecord(area, record.span, capacity);
        const QString table = TableOf(record.kind);
        if (r.state != RecordState::Fine && r.state != RecordState::Empty)
            faults.Add(table, [&] {
                return Fault(table, EntryOf(record), record.span.offset,
                             Describe(r, capacity, area));
            });
        // Only a category that decompressed without a fault is parsed. The others add nothing to
        // sum, so a damaged one can bring a second line about the total.
        if (record.kind != RecordKind::Category || r.state != RecordState::Fine)
            continue;
        if (r.bytes.size() != kCategoryCapacity) {
            faults.Note(Fault(table, EntryOf(record), r.start,
                              QStringLiteral("holds %1 bytes; a category record has %2")
                                  .arg(r.bytes.size())
                                  .arg(kCategoryCapacity)));
            continue;
        }
        const qint32 count = ParseCategoryRecord(r.bytes).storedCount;
        if (!CategoryCountInRange(count))
            faults.Note(Fault(table, EntryOf(record), r.start,
                              QStringLiteral("subcategory count %1 is not within %2")
                                  .arg(count)
                                  .arg(RangeText(0, kMaxSubcategories))));
        // An out-of-range count enters the sum clamped: a stored -5 adds 0, and a huge value adds
        // kMaxSubcategories at most.
        sum += std::clamp(count, 0, kMaxSubcategories);
    }
    checkSum();
    return std::move(faults).Finish();
}

// Tries the caller's number, then the country database beside the file, then the table itself. A
// given number is passed on unchecked; both callers compare the result with 1 … kMaxCountries.
MapCount MapCountFor(const QString& mapPath, const MapTable& table, std::optional<int> given)
{
    if (given)
        return {*given, u"given"_s};
    if (const QString data = CompanionFile(mapPath, DbFile::Data); !data.isEmpty()) {
        CCountryDb db(data);
        // A count of 0 is taken as no usable country database, and the table decides instead.
        if (const int count = db.Open())
            return {count, QFileInfo(data).fileName()};
    }
    // The highest non-zero entry wins and gaps do not matter: entries 1, 2 and 5 give 5. A table
    // with no such entry gives 0, which both callers treat as a fault.
    int last = 0;
    for (int k = 1; k < kMapTableEntries; ++k)
        if (table[size_t(k)] != 0)
            last = k;
    return {last, u"the table"_s};
}

namespace {
// The record kind of a map-layout file.
struct TableKind
{
    RecordKind kind;
    qsizetype capacity;
    QString table;  // "maps" / "flags"
    QString record; // "map" / "flag"
};
// Every kind but FlagDb is treated as maps, CountryDb included.
TableKind TableKindOf(FileKind kind)
{
    if (kind == FileKind::FlagDb)
        return {RecordKind::Flag, kFlagCapacity, u"flags"_s, u"flag"_s};
    return {RecordKind::Map, kMapCapacity, u"maps"_s, u"map"_s};
}
} // namespace

// Maps and flags share one table layout, so kind changes only the capacity, the wording and the
// extra limit on a flag's compressed size.
QStringList VerifyMapDb(const QString& path, std::optional<int> countryCount, FileKind kind)
{
    const TableKind t = TableKindOf(kind);
    CRecordFile file(path);
    if (!file.IsOpen())
        return {u"file cannot be opened"_s};
    const auto table = CMapDb::ReadTable(file);
    if (!table)
        return {Fault(u"file"_s, u"size"_s, 0,
                      QStringLiteral("%1 bytes, shorter than its %2-byte table")
                          .arg(file.Size())
                          .arg(kMapTableSize))};
    const MapCount count = MapCountFor(path, *table, countryCount);
    // The count bounds the walk over the table, so one outside the range ends the run before any
    // record is looked at.
    if (count.count < 1 || count.count > kMaxCountries)
        return {Fault(t.record + u" table", u"1"_s, 4,
                      QStringLiteral("holds maps for %1 countries (from %2), not %3")
                          .arg(count.count)
                          .arg(count.source)
                          .arg(RangeText(1, kMaxCountries)))};
    CFaultList faults;
    const CRecordArea area = MapRecordArea(file);
    for (const RecordEntry& record : MapDbRecords(*table, count.count, file.Size(), t.kind)) {
        const RecordSpan span = record.span;
        const int k = record.number;
        const RecordCheck r = CheckRecord(area, record);
        // The tests form a chain in which a later one applies only while message is empty, so a
        // record gets one line at most, for its most basic fault.
        QString message = Describe(r, t.capacity, area);
        // An empty record has an empty message as well; the test for Fine is what exempts it from
        // needing "BM".
        if (message.isEmpty() && r.state == RecordState::Fine && !r.bytes.startsWith("BM"))
            message = u"is not a bitmap file (it does not start with \"BM\")"_s;
        // Measured on the compressed length: a flag can decompress to within kFlagCapacity and
        // still be over this limit.
        if (message.isEmpty() && r.state == RecordState::Fine && kind == FileKind::FlagDb &&
            span.length > kFlagRecordLimit)
            message = QStringLiteral("%1 compressed bytes; the program reads at most %2")
                          .arg(span.length)
                          .arg(kFlagRecordLimit);
        if (!message.isEmpty())
            faults.Add(t.table,
                       [&] { return Fault(t.table, QString::number(k), span.offset, message); });
    }
    return std::move(faults).Finish();
}

QStringList InfoCountryDb(const QString& path, bool* sound)
{
    bool ignored = true;
    if (!sound)
        sound = &ignored;
    *sound = true;
    CRecordFile file(path);
    QString fault;
    const auto image = ReadCountryImage(file, &fault);
    if (!image) {
        *sound = false;
        return {path + u": not a country database: " + fault};
    }
    const CountryDbIndex& index = image->index;
    const int countries = index.CountryCount();
    const int categoryCount = index.CategoryCount();
    const int subcategoryTotal = index.SubcategoryTotal();
    // A count out of range makes the file unsound but does not stop the report, which prints the
    // count in use beside the stored one.
    if (!CountsInRange(index))
        *sound = false;
    QStringList lines;
    lines << QStringLiteral("%1: country database, %2 bytes (%3 bytes of records, %4-byte index "
                            "block)")
                 .arg(path)
                 .arg(image->size)
                 .arg(image->recordEnd)
                 .arg(CountryDbIndex::kSize);
    lines << QStringLiteral("countries %1 (stored %2), categories %3 (stored %4), subcategories "
                            "%5 (stored %6)")
                 .arg(countries)
                 .arg(index.StoredCountryCount())
                 .arg(categoryCount)
                 .arg(index.StoredCategoryCount())
                 .arg(subcategoryTotal)
                 .arg(index.StoredSubcategoryTotal());
    KindStats names, categories, subcategories, texts;
    int codes = 0;
    // Codes come from the index block, so they are counted without checking a record.
    for (int i = 1; i <= countries; ++i)
        codes += index.CodeOf(i).Present() ? 1 : 0;
    const CRecordArea area = CountryRecordArea(file);
    for (const RecordEntry& record : CountryDbRecords(index)) {
        const RecordCheck r = CheckRecord(area, record);
        const QString number = QString::number(record.number);
        switch (record.kind) {
        case RecordKind::Name:
            names.Add(r, u"country "_s + number);
            break;
        case RecordKind::Category:
            categories.Add(r, u"category "_s + number);
            break;
        case RecordKind::Subcategory:
            subcategories.Add(r, u"subcategory "_s + number);
            break;
        default:
            // Data texts take the default branch and need both numbers to be named.
            texts.Add(r, u"country "_s + number + u", subcategory " +
                             QString::number(record.subcategory));
        }
    }
    lines
        << QStringLiteral("country codes  : %1 of %2 countries have one").arg(codes).arg(countries);
    lines << names.Line(u"names"_s) << categories.Line(u"categories"_s)
          << subcategories.Line(u"subcategories"_s) << texts.Line(u"data texts"_s);
    // Empty records do not count against the file; one faulty record of any kind does.
    for (const KindStats* stats : {&names, &categories, &subcategories, &texts})
        if (stats->faulty > 0)
            *sound = false;
    return lines;
}

// Unlike VerifyMapDb it does not stop at a country count out of range: the report is still built,
// and sound turns false at the end.
QStringList InfoMapDb(const QString& path, std::optional<int> countryCount, FileKind kind,
                      bool* sound)
{
    bool ignored = true;
    if (!sound)
        sound = &ignored;
    *sound = true;
    const TableKind t = TableKindOf(kind);
    CRecordFile file(path);
    const auto table = CMapDb::ReadTable(file);
    if (!table) {
        *sound = false;
        return {path + u": not a " + t.record + u" database: shorter than its " +
                QString::number(kMapTableSize) + u"-byte table"};
    }
    const MapCount count = MapCountFor(path, *table, countryCount);
    QStringList lines;
    lines << QStringLiteral("%1: %2 database, %3 bytes (%4-byte table)")
                 .arg(path)
                 .arg(t.record)
                 .arg(file.Size())
                 .arg(kMapTableSize);
    lines << QStringLiteral("countries %1 (from %2)").arg(count.count).arg(count.source);
    KindStats maps;
    const CRecordArea area = MapRecordArea(file);
    for (const RecordEntry& record : MapDbRecords(*table, count.count, file.Size(), t.kind))
        maps.Add(CheckRecord(area, record), u"country "_s + QString::number(record.number));
    lines << maps.Line(t.table);
    if (maps.faulty > 0 || count.count < 1 || count.count > kMaxCountries)
        *sound = false;
    return lines;
}

} // namespace vt::vtdb
