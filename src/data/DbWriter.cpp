// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/DbWriter.h"

#include "data/CountryDb.h"
#include "data/MapDb.h"
#include "data/RecordFile.h"

#include <QFile>
#include <QSaveFile>

#include <sys/stat.h>

#include <limits>
#include <memory>

namespace vt {

namespace {

// Turns an in-memory DatabaseSource into the bytes of the country, map and flags files and puts
// them on disk. A build first rejects a description that does not fit the format, then appends
// records to one growing buffer and notes each record's start offset in an index: a block at the
// end of the country file, a table at the front of the other two. The writers reach WriteWholeFile
// only with a finished buffer whose size fits 32-bit offsets, so a failed build leaves the disk
// untouched. Failures go through Fail, which fills the message if one is wanted and returns false.
bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Appends the compressed record (nothing for an empty one) and returns its start offset.
qint64 AppendRecord(QByteArray& file, const RecordBytes& record, int level)
{
    const qint64 start = file.size();
    // Tests presence, not size: a present but empty QByteArray still goes through Deflate. An
    // absent record adds no bytes, so the next record gets the same start offset.
    if (record)
        file.append(Deflate(*record, level));
    return start;
}

// Saturates instead of wrapping: a sum too large for int becomes its maximum, so CheckShape still
// sees it as over the limit and not as a negative number.
int SubcategoryTotalOf(const DatabaseSource& source)
{
    qsizetype total = 0;
    for (const SourceCategory& category : source.categories)
        total += qsizetype(category.subcategories.size());
    return int(std::min<qsizetype>(total, std::numeric_limits<int>::max()));
}

// Must pass before a builder narrows the list sizes to int or uses them as table positions, as it
// bounds both.
bool CheckShape(const DatabaseSource& source, QString* error)
{
    if (source.countries.size() > size_t(kMaxCountries))
        return Fail(error, QStringLiteral("more than %1 countries").arg(kMaxCountries));
    if (source.compressionLevel < 0 || source.compressionLevel > 9)
        return Fail(error, QStringLiteral("compression level %1 is not within 0 … 9")
                               .arg(source.compressionLevel));
    if (source.categories.size() > size_t(kMaxCategories))
        return Fail(error, QStringLiteral("more than %1 categories").arg(kMaxCategories));
    const int total = SubcategoryTotalOf(source);
    if (total > kMaxSubcategories)
        return Fail(error, QStringLiteral("more than %1 subcategories").arg(kMaxSubcategories));
    for (size_t j = 0; j < source.categories.size(); ++j) {
        const RecordBytes& name = source.categories[j].name;
        if (name && name->size() > kCategoryNameBytes)
            return Fail(error, QStringLiteral("category %1: name longer than %2 bytes")
                                   .arg(j + 1)
                                   .arg(kCategoryNameBytes));
    }
    for (size_t i = 0; i < source.countries.size(); ++i) {
        const SourceCountry& country = source.countries[i];
        if (!country.code.isEmpty() && country.code.size() != 2)
            return Fail(error, QStringLiteral("country %1: a code has two bytes").arg(i + 1));
        // Fewer texts than subcategories are accepted, and BuildCountryDb treats the rest as
        // absent; more would have no subcategory to belong to.
        if (country.texts.size() > size_t(total))
            return Fail(error, QStringLiteral("country %1: %2 data texts for %3 subcategories")
                                   .arg(i + 1)
                                   .arg(country.texts.size())
                                   .arg(total));
    }
    return true;
}

// Checking once at the end is enough: offsets never shrink as records are appended, so if the
// final size fits qint32, no earlier cast of an offset lost bits.
bool FitsOffsets(const QByteArray& file, QString* error)
{
    if (file.size() > std::numeric_limits<qint32>::max())
        return Fail(error, QStringLiteral("the file would pass 2 GiB, the limit of its offsets"));
    return true;
}

} // namespace

std::optional<QByteArray> BuildCountryDb(const DatabaseSource& source, QString* error)
{
    if (!CheckShape(source, error))
        return std::nullopt;
    const int countryCount = int(source.countries.size());
    const int categoryCount = int(source.categories.size());
    const int total = SubcategoryTotalOf(source);

    QByteArray file;
    // Built in place: a full index block is too large for the stack.
    auto block = std::make_unique<CountryDbIndex>();
    using I = CountryDbIndex;
    const auto put = [&block](int word, qint64 value) { block->SetWord(word, qint32(value)); };

    for (int i = 1; i <= countryCount; ++i)
        put(I::kNameWord + i,
            AppendRecord(file, source.countries[size_t(i - 1)].name, source.compressionLevel));
    // One entry past the last name marks where the names end. With two names of 10 and 20
    // compressed bytes, entries 1 to 3 hold 0, 10 and 30, and each length is the difference of two
    // neighbours.
    put(I::kNameWord + countryCount + 1, file.size());

    for (int j = 1; j <= categoryCount; ++j) {
        const SourceCategory& category = source.categories[size_t(j - 1)];
        // Stays absent when the category has no name, so storedCount is then not written either.
        RecordBytes record;
        if (category.name)
            record = MakeCategoryRecord(*category.name, category.storedCount.value_or(
                                                            qint32(category.subcategories.size())));
        put(I::kCategoryWord + j, AppendRecord(file, record, source.compressionLevel));
    }
    put(I::kCategoryWord + categoryCount + 1, file.size());

    // Not reset between categories: after a first category with 3 subcategories, the second one's
    // first name goes into entry 4.
    int s = 0;
    for (const SourceCategory& category : source.categories)
        for (const RecordBytes& name : category.subcategories)
            put(I::kSubcategoryWord + ++s, AppendRecord(file, name, source.compressionLevel));
    put(I::kSubcategoryWord + total + 1, file.size());

    for (int n = 1; n <= countryCount; ++n) {
        const SourceCountry& country = source.countries[size_t(n - 1)];
        for (int k = 1; k <= total; ++k) {
            const RecordBytes none;
            // Both choices are const lvalues, so the reference binds without copying the text;
            // `none` has to outlive it.
            const RecordBytes& text =
                size_t(k) <= country.texts.size() ? country.texts[size_t(k - 1)] : none;
            // Country n owns row n and subcategory k column k. Rows start at 1, which leaves row 0
            // free for the end offset below.
            put(I::kDataWord + I::kDataColumns * n + k,
                AppendRecord(file, text, source.compressionLevel));
        }
    }
    put(I::kDataWord + 1, file.size()); // row 0, column 1: end of the last record

    // The overrides change just these three words; the loops and table positions use the real
    // counts.
    put(I::kCountryCountWord, source.storedCountryCount.value_or(countryCount));
    put(I::kCategoryCountWord, source.storedCategoryCount.value_or(categoryCount));
    put(I::kSubcategoryTotalWord, source.storedSubcategoryTotal.value_or(total));
    for (int n = 1; n <= countryCount; ++n) {
        const QByteArray& code = source.countries[size_t(n - 1)].code;
        // CheckShape lets through sizes 0 and 2 only, so this skips countries without a code.
        if (code.size() == 2)
            block->SetCode(n, {uchar(code[0]), uchar(code[1])});
    }
    // Comes last because its offsets are known only once all records are in place.
    file.append(reinterpret_cast<const char*>(block->bytes.data()), I::kSize);
    if (!FitsOffsets(file, error))
        return std::nullopt;
    return file;
}

namespace {

std::optional<QByteArray> BuildTableDb(const DatabaseSource& source,
                                       RecordBytes SourceCountry::*slot, QString* error)
{
    if (!CheckShape(source, error))
        return std::nullopt;
    // Reserves the table's room first, so that file.size() already gives offsets from the start of
    // the file: the first country's record begins at kMapTableSize.
    QByteArray file(kMapTableSize, '\0');
    QByteArray table(kMapTableSize, '\0');
    // Country k's offset sits at byte 4 * k, so country 1 is at byte 4 and entry 0 stays 0. No end
    // offset follows the last country.
    for (size_t k = 1; k <= source.countries.size(); ++k)
        WriteLe32(table.data() + 4 * k, qint32(AppendRecord(file, source.countries[k - 1].*slot,
                                                            source.compressionLevel)));
    // Same length in and out, so the records do not move and their offsets stay right.
    file.replace(0, kMapTableSize, table);
    if (!FitsOffsets(file, error))
        return std::nullopt;
    return file;
}

} // namespace

std::optional<QByteArray> BuildMapDb(const DatabaseSource& source, QString* error)
{
    return BuildTableDb(source, &SourceCountry::map, error);
}

std::optional<QByteArray> BuildFlagDb(const DatabaseSource& source, QString* error)
{
    return BuildTableDb(source, &SourceCountry::flag, error);
}

bool HasFlags(const DatabaseSource& source)
{
    // Presence decides: a flag that is present but empty still counts.
    for (const SourceCountry& country : source.countries)
        if (country.flag)
            return true;
    return false;
}

QString OutputProblem(const QString& path)
{
    struct stat st
    {
    };
    // lstat looks at the link itself, where stat would report its target. Any failure here counts
    // as no problem, leaving it to the later open to report an error.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a symbolic link; only a regular file is replaced");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("not a regular file");
    return {};
}

bool WriteWholeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    if (const QString problem = OutputProblem(path); !problem.isEmpty())
        return Fail(error, path + u": " + problem);
    QSaveFile out(path);
    // A short write counts as a failure. Without a successful commit, QSaveFile drops its
    // temporary file and an existing file at `path` keeps its contents.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return Fail(error, path + u": " + out.errorString());
    return true;
}

bool WriteCountryDb(const DatabaseSource& source, const QString& path, QString* error)
{
    const auto bytes = BuildCountryDb(source, error);
    // When the build fails, `error` already holds its message and nothing is written.
    return bytes && WriteWholeFile(path, *bytes, error);
}

bool WriteMapDb(const DatabaseSource& source, const QString& path, QString* error)
{
    const auto bytes = BuildMapDb(source, error);
    return bytes && WriteWholeFile(path, *bytes, error);
}

bool WriteFlagDb(const DatabaseSource& source, const QString& path, QString* error)
{
    const auto bytes = BuildFlagDb(source, error);
    return bytes && WriteWholeFile(path, *bytes, error);
}

} // namespace vt
