// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "Source.h"

#include "Printable.h"

#include "data/CountryDb.h"
#include "data/MapDb.h"
#include "data/Text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <utility>

namespace vt::vtdb {

using namespace Qt::Literals::StringLiterals;

namespace {

// An open descriptor, closed with the object.
class CFd final
{
public:
    // Takes ownership of the descriptor, -1 included: a failed open is held as an object that
    // Valid reports as false and the destructor leaves alone.
    explicit CFd(int descriptor) : fd(descriptor) {}
    ~CFd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same descriptor a second time.
    CFd(const CFd&) = delete;
    // Swapping hands the old descriptor to other, whose destructor closes it. ReadBytes depends on
    // this: after at = std::move(next), the parent folder is closed when next goes out of scope.
    CFd& operator=(CFd&& other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    bool Valid() const { return fd >= 0; }
    int Get() const { return fd; }

private:
    int fd;
};

// A source file larger than this is refused before it is read (the largest legal one, a map,
// holds 256000 bytes).
constexpr qint64 kMaxSourceFileBytes = 16 * 1024 * 1024;

// Reads the files of a source folder into a DatabaseSource. A fault is reported through Error and
// reading goes on where it can, so one run can list many faults; failed remembers that there was
// one. ReadDatabaseTxt has to run first, because the terminator it finds changes the bytes and
// sizes of the names and texts read later.
class CSourceReader final
{
public:
    CSourceReader(QString folder, QStringList* errorList)
        : root(std::move(folder)), errors(errorList)
    {
    }

    bool Failed() const { return failed; }

    void Error(const QString& file, int line, const QString& message)
    {
        failed = true;
        if (errors)
            errors->append(line > 0 ? QString(file + u':' + QString::number(line) + u": " + message)
                                    : QString(file + u": " + message));
    }

    QString PathOf(const QString& relative) const { return QDir(root).filePath(relative); }

    // The bytes of a file, or nothing (with an error) when it cannot be read. Only a regular
    // file inside the folder is read: every name on the way is opened without following a
    // symbolic link, a FIFO or device is refused before a byte is read (it is opened without
    // waiting for a writer), and reading stops one byte past the limit.
    std::optional<QByteArray> ReadBytes(const QString& relative)
    {
        const QString path = PathOf(relative);
        const auto fail = [&](const QString& why) {
            Error(path, 0, why);
            return std::nullopt;
        };
        // O_NOFOLLOW is absent here: the source folder itself may be reached through a link, and
        // the ban applies to the names below it.
        CFd at(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!at.Valid())
            return fail(u"cannot be read: "_s + qt_error_string(errno));
        // Each name is opened relative to the descriptor of the folder before it, so swapping a
        // folder during the walk cannot redirect the rest of the path. For data/001/002.html, data
        // and 001 are opened as folders and 002.html as the file.
        const QStringList names = relative.split(u'/');
        for (qsizetype i = 0; i < names.size(); ++i) {
            const bool last = i + 1 == names.size();
            // O_NOCTTY keeps a terminal device, which is opened before fstat can refuse it, from
            // becoming the controlling terminal of the process.
            const int flags =
                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | (last ? O_NONBLOCK | O_NOCTTY : O_DIRECTORY);
            CFd next(::openat(at.Get(), QFile::encodeName(names[i]).constData(), flags));
            if (!next.Valid()) {
                // Saved because fstatat may overwrite errno. The second look only picks the
                // message: the code a link fails with depends on the flags, so the entry's type is
                // asked for instead.
                const int error = errno;
                struct stat link
                {
                };
                if (::fstatat(at.Get(), QFile::encodeName(names[i]).constData(), &link,
                              AT_SYMLINK_NOFOLLOW) == 0 &&
                    S_ISLNK(link.st_mode))
                    return fail(u"a symbolic link; only files inside the source folder are read"_s);
                return fail(u"cannot be read: "_s + qt_error_string(error));
            }
            at = std::move(next);
        }
        struct stat st
        {
        };
        // Asks the open descriptor and not the path, so the answer is about the very file that is
        // read next.
        if (::fstat(at.Get(), &st) != 0)
            return fail(u"cannot be read: "_s + qt_error_string(errno));
        if (!S_ISREG(st.st_mode))
            return fail(u"not a regular file"_s);
        QByteArray bytes;
        char piece[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(at.Get(), piece, sizeof piece);
            // A signal interrupted the call before it read anything, so it is repeated.
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return fail(u"cannot be read: "_s + qt_error_string(errno));
            if (n == 0)
                break;
            // Counts the bytes that were really read and not a size asked for earlier, so a file
            // that grows meanwhile is refused too.
            if (bytes.size() + n > kMaxSourceFileBytes)
                return fail(QStringLiteral("larger than %1 bytes").arg(kMaxSourceFileBytes));
            bytes.append(piece, n);
        }
        return bytes;
    }

    // True for a folder inside the source folder. A symbolic link there is an error (nothing
    // outside the source folder is read); a missing entry is not.
    bool RealFolder(const QString& relative)
    {
        const QFileInfo info(PathOf(relative));
        // Tested before isDir, which follows links and would accept a link to a folder elsewhere.
        if (info.isSymLink()) {
            Error(info.filePath(), 0,
                  u"a symbolic link; only files inside the source folder are read"_s);
            return false;
        }
        return info.isDir();
    }

    // The entries of the folder `relative` (not "." or ".."), in byte order of their names. A
    // name whose bytes are not UTF-8 is reported and left out: it can be none the layout names.
    QStringList Entries(const QString& relative)
    {
        QStringList names;
        const QString path = PathOf(relative);
        DIR* dir = ::opendir(QFile::encodeName(path).constData());
        if (!dir) {
            Error(path, 0, u"cannot be read: "_s + qt_error_string(errno));
            return names;
        }
        std::vector<QByteArray> raw;
        while (const dirent* entry = ::readdir(dir)) {
            // The name is copied because the next readdir may reuse the entry's memory.
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                raw.push_back(name);
        }
        ::closedir(dir);
        // readdir returns names in no defined order; sorting gives the same order of reading and
        // of messages on each run.
        std::sort(raw.begin(), raw.end());
        for (const QByteArray& name : raw) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
            const QString decoded = decoder.decode(name);
            // The path is later rebuilt from the decoded text, so encoding it must give back the
            // same bytes or it would lead to another entry.
            if (decoder.hasError() || QFile::encodeName(decoded) != name) {
                Error(path + u'/' + ShownName(name), 0, u"a name that is not UTF-8"_s);
                continue;
            }
            names.append(decoded);
        }
        return names;
    }

    // UTF-8 text of a file without a leading byte-order mark, or nothing on a decoding fault.
    std::optional<QString> ReadText(const QString& relative)
    {
        auto bytes = ReadBytes(relative);
        if (!bytes)
            return std::nullopt;
        if (bytes->startsWith("\xEF\xBB\xBF"))
            bytes->remove(0, 3);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringConverter::Flag::Stateless);
        QString text = decoder.decode(*bytes);
        if (decoder.hasError()) {
            // Find the line of the first bad sequence.
            const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
            const int line = bad < 0 ? 0 : int(text.left(bad).count(u'\n')) + 1;
            Error(PathOf(relative), line, u"not valid UTF-8"_s);
            return std::nullopt;
        }
        return text;
    }

    // Windows-1252 bytes of `text`, or nothing with an error naming the first character the
    // code page cannot hold.
    std::optional<QByteArray> Narrow(const QString& text, const QString& file, int line)
    {
        QByteArray out;
        // Converting the text as a whole decides success. The loop below runs only after a
        // failure, to find the character to name.
        if (NarrowStrict(text, &out))
            return out;
        // In composed form, an "e" followed by U+0301 is tested as "é", which the code page holds,
        // and the accent alone is not blamed.
        const QString composed = text.normalized(QString::NormalizationForm_C);
        int atLine = line;
        for (qsizetype i = 0; i < composed.size(); ++i) {
            // A surrogate pair is joined into one code point, so that a character such as U+1F600
            // is named whole. The extra step at the end of the loop passes over its second half.
            const char32_t c = composed.at(i).isHighSurrogate() && i + 1 < composed.size()
                                   ? QChar::surrogateToUcs4(composed.at(i), composed.at(i + 1))
                                   : composed.at(i).unicode();
            QByteArray one;
            const QString ch = QString::fromUcs4(&c, 1);
            if (!NarrowStrict(ch, &one)) {
                Error(file, atLine,
                      QStringLiteral("character U+%1 \"%2\" cannot be held in Windows-1252")
                          .arg(uint(c), 4, 16, QLatin1Char('0'))
                          .arg(ch));
                return std::nullopt;
            }
            if (c == U'\n' && line > 0)
                ++atLine;
            if (c > 0xffff)
                ++i;
        }
        // Reached when each character converts alone although the whole text did not; the failure
        // still gets a message.
        Error(file, line, u"cannot be held in Windows-1252"_s);
        return std::nullopt;
    }

    // Lines with their 1-based numbers, without the line ends; comments and blank lines go.
    static std::vector<std::pair<int, QString>> Lines(const QString& text)
    {
        std::vector<std::pair<int, QString>> lines;
        const QStringList raw = text.split(u'\n');
        for (qsizetype i = 0; i < raw.size(); ++i) {
            QString line = raw[i];
            if (line.endsWith(u'\r'))
                line.chop(1);
            // Only a "#" in the first column starts a comment. An indented one is kept, and in
            // categories.txt it becomes a subcategory name.
            if (line.trimmed().isEmpty() || line.startsWith(u'#'))
                continue;
            // The number comes from the unfiltered split, so skipped lines still count and
            // messages point to the right place in the file.
            lines.emplace_back(int(i) + 1, line);
        }
        return lines;
    }

    // Appends the stored terminator (database.txt "terminator = nul") to a text record.
    void Terminate(QByteArray& bytes) const
    {
        if (nulTerminated)
            bytes.append('\0');
    }

    // A name record; `terminated` names (not category names, which have a padded slot) get
    // the database's terminator, which counts against `maxBytes`.
    RecordBytes Name(const QString& text, const QString& file, int line, qsizetype maxBytes,
                     bool* ok, bool terminated = true)
    {
        // "<empty>" returns nothing and leaves *ok alone, while a fault returns nothing and sets
        // *ok to false. Callers must therefore start with ok true and test it, not the result, to
        // tell the two apart.
        if (text == u"<empty>")
            return std::nullopt;
        if (text.contains(QChar(0))) {
            Error(file, line, u"a name cannot hold a NUL character"_s);
            *ok = false;
            return std::nullopt;
        }
        auto bytes = Narrow(text, file, line);
        if (!bytes) {
            *ok = false;
            return std::nullopt;
        }
        if (terminated)
            Terminate(*bytes);
        // Compares converted bytes with the terminator included: under "terminator = nul", a name
        // that fills maxBytes by itself is one byte too long.
        if (bytes->size() > maxBytes) {
            Error(file, line,
                  QStringLiteral("name \"%1\" has %2 bytes, at most %3 fit")
                      .arg(text)
                      .arg(bytes->size())
                      .arg(maxBytes));
            *ok = false;
            return std::nullopt;
        }
        return *bytes;
    }

    // The file is optional and so is each key; whatever is not given keeps its default. When a key
    // is repeated, the last accepted line counts.
    void ReadDatabaseTxt(SourceFolder& out)
    {
        const QFileInfo entry(PathOf(u"database.txt"_s));
        if (!entry.exists() && !entry.isSymLink())
            return; // a link, even a dangling one, is reported by ReadText
        const auto text = ReadText(u"database.txt"_s);
        if (!text)
            return;
        const QString file = PathOf(u"database.txt"_s);
        for (const auto& [number, line] : Lines(*text)) {
            // Without a "=" eq is -1, and the tests of eq below send the line to the error branch,
            // even when it reads just "name". Only the first "=" splits, so further ones belong to
            // the value.
            const qsizetype eq = line.indexOf(u'=');
            const QString key = line.left(eq).trimmed();
            const QString value = line.mid(eq + 1).trimmed();
            if (eq >= 0 && key == u"terminator") {
                if (value == u"nul")
                    nulTerminated = true;
                else if (value == u"none")
                    nulTerminated = false;
                else
                    Error(file, number,
                          u"expected \"terminator = nul\" or \"terminator = none\""_s);
            } else if (eq >= 0 && key == u"compression") {
                bool ok = false;
                const int level = value.toInt(&ok);
                if (ok && level >= 0 && level <= 9)
                    out.database.compressionLevel = level;
                else
                    Error(file, number, u"expected \"compression = 0\" … \"compression = 9\""_s);
            } else if (eq < 0 || key != u"name") {
                Error(file, number,
                      u"expected \"name = NAME\", \"terminator = nul|none\" or "
                      u"\"compression = LEVEL\""_s);
            } else if (!IsValidDatabaseName(value)) {
                Error(file, number, u"a name may hold only letters, digits, '-' and '_'"_s);
            } else {
                out.name = value;
            }
        }
    }

    // A country's number is its position among the accepted lines, counted from 1, and the folders
    // and bitmaps refer to it. A rejected line would shift the numbers after it, but
    // ReadSourceFolder stops on the fault before those are read.
    void ReadCountries(DatabaseSource& db)
    {
        const auto text = ReadText(u"countries.txt"_s);
        if (!text)
            return;
        const QString file = PathOf(u"countries.txt"_s);
        for (const auto& [number, line] : Lines(*text)) {
            const qsizetype tab = line.indexOf(u'\t');
            if (tab < 0) {
                Error(file, number, u"expected CODE<TAB>Name"_s);
                continue;
            }
            const QString code = line.left(tab);
            SourceCountry country;
            if (code != u"-") {
                if (code.size() != 2) {
                    Error(file, number, u"a code is two characters, or - for none"_s);
                    continue;
                }
                const auto bytes = Narrow(code, file, number);
                if (!bytes)
                    continue;
                if (bytes->at(0) == '\0') {
                    Error(file, number, u"a code cannot start with a NUL character"_s);
                    continue;
                }
                country.code = *bytes;
            }
            bool ok = true;
            country.name = Name(line.mid(tab + 1), file, number, kNameCapacity, &ok);
            if (!ok)
                continue;
            // Tested once the line has proved valid, so the error names the first good country too
            // many. Reading ends there, since later ones would only repeat it.
            if (db.countries.size() == size_t(kMaxCountries)) {
                Error(file, number, QStringLiteral("more than %1 countries").arg(kMaxCountries));
                return;
            }
            db.countries.push_back(std::move(country));
        }
        // The test of failed spares a file whose lines were all rejected a second message about
        // being empty.
        if (db.countries.empty() && !failed)
            Error(file, 0, u"no countries"_s);
    }

    // Indentation decides what a line is: one starting in the first column opens a category, and
    // an indented one adds a subcategory to the latest category. total runs on across categories,
    // because the limit applies to all subcategories together.
    void ReadCategories(DatabaseSource& db)
    {
        const auto text = ReadText(u"categories.txt"_s);
        if (!text)
            return;
        const QString file = PathOf(u"categories.txt"_s);
        int total = 0;
        for (const auto& [number, line] : Lines(*text)) {
            // front() needs a character, which is given because Lines drops blank lines.
            const bool indented = line.front().isSpace();
            bool ok = true;
            if (!indented) {
                if (db.categories.size() == size_t(kMaxCategories)) {
                    Error(file, number,
                          QStringLiteral("more than %1 categories").arg(kMaxCategories));
                    return;
                }
                SourceCategory category;
                category.name = Name(line, file, number, kCategoryNameBytes, &ok, false);
                if (ok)
                    db.categories.push_back(std::move(category));
                continue;
            }
            // Only leading white space is removed; spaces at the end stay part of the name.
            qsizetype start = 0;
            while (start < line.size() && line[start].isSpace())
                ++start;
            if (db.categories.empty()) {
                Error(file, number, u"a subcategory before the first category"_s);
                continue;
            }
            // The name is unset when the category line was "<empty>".
            if (!db.categories.back().name) {
                Error(file, number, u"an empty category record cannot have subcategories"_s);
                continue;
            }
            if (++total > kMaxSubcategories) {
                Error(file, number,
                      QStringLiteral("more than %1 subcategories").arg(kMaxSubcategories));
                return;
            }
            const RecordBytes name = Name(line.mid(start), file, number, kSubcategoryCapacity, &ok);
            // A faulty name still takes its place as an unset record, so the subcategories after
            // it keep their positions.
            db.categories.back().subcategories.push_back(ok ? name : RecordBytes());
        }
        if (db.categories.empty() && !failed)
            Error(file, 0, u"no categories"_s);
    }

    // Every entry below `sub` must be named by `accept`; anything else is an error (a file
    // with a mistyped name would otherwise be dropped without a word).
    void ReadData(DatabaseSource& db, int total)
    {
        const QDir data(PathOf(u"data"_s));
        // The folder is optional: without it no country gets a text, and that is no error.
        if (!RealFolder(u"data"_s))
            return;
        // Whole names only: "$" alone would also take a name ending in a line break.
        static const QRegularExpression number(QRegularExpression::anchoredPattern(u"[0-9]{3}"_s));
        static const QRegularExpression html(
            QRegularExpression::anchoredPattern(u"([0-9]{3})\\.html"_s));
        const int countries = int(db.countries.size());
        for (const QString& folder : Entries(u"data"_s)) {
            // toInt reads "001" as 1 and gives 0 for text that is no number, which the range test
            // rejects. The pattern is needed as well, or "1" and "+01" would pass.
            const int n = folder.toInt();
            const bool named = number.match(folder).hasMatch() && n >= 1 && n <= countries;
            // Handled apart so that a link gets one message; in the test below it would also be
            // called an unexpected entry.
            if (named && QFileInfo(data.filePath(folder)).isSymLink()) {
                RealFolder(u"data/"_s + folder); // reports the link
                continue;
            }
            if (!named || !RealFolder(u"data/"_s + folder)) {
                Error(data.filePath(folder), 0,
                      QStringLiteral("expected a folder 001 … %1 (one per country)")
                          .arg(NumberName(countries)));
                continue;
            }
            const QDir texts(data.filePath(folder));
            for (const QString& name : Entries(u"data/"_s + folder)) {
                const auto m = html.match(name);
                // 0 stands for a name that does not fit the pattern, so the range test below
                // refuses it together with 000.html.
                const int s = m.hasMatch() ? m.captured(1).toInt() : 0;
                if (s < 1 || s > total) {
                    Error(texts.filePath(name), 0,
                          QStringLiteral("expected a file 001.html … %1.html (one per subcategory)")
                              .arg(NumberName(total)));
                    continue;
                }
                const QString relative = u"data/"_s + folder + u'/' + name;
                const auto content = ReadText(relative);
                if (!content)
                    continue;
                auto bytes = Narrow(*content, PathOf(relative), 1);
                if (!bytes)
                    continue;
                // Added before the size test because the terminator takes up a byte of
                // kDataTextCapacity.
                Terminate(*bytes);
                if (bytes->size() > kDataTextCapacity) {
                    Error(PathOf(relative), 0,
                          QStringLiteral("%1 bytes, at most %2 fit")
                              .arg(bytes->size())
                              .arg(kDataTextCapacity));
                    continue;
                }
                auto& countryTexts = db.countries[size_t(n - 1)].texts;
                // The first text found gives the list its full length, and later calls change
                // nothing. Slots without a file stay at their default. data/001/003.html goes to
                // countries[0].texts[2].
                countryTexts.resize(size_t(total));
                countryTexts[size_t(s - 1)] = *bytes;
            }
        }
    }

    // maps/NNN.bmp or flags/NNN.bmp: complete files of at most `capacity` bytes into `slot`.
    void ReadBitmaps(DatabaseSource& db, const QString& sub, qsizetype capacity,
                     RecordBytes SourceCountry::*slot)
    {
        const QDir maps(PathOf(sub));
        if (!RealFolder(sub))
            return;
        static const QRegularExpression bmp(
            QRegularExpression::anchoredPattern(u"([0-9]{3})\\.bmp"_s));
        const int countries = int(db.countries.size());
        for (const QString& name : Entries(sub)) {
            const auto m = bmp.match(name);
            const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
            if (n < 1 || n > countries) {
                Error(maps.filePath(name), 0,
                      QStringLiteral("expected a file 001.bmp … %1.bmp (one per country)")
                          .arg(NumberName(countries)));
                continue;
            }
            // Entries only lists names. It is ReadBytes that refuses a link, or a folder that
            // happens to be called 001.bmp.
            const auto bytes = ReadBytes(sub + u'/' + name);
            if (!bytes)
                continue;
            if (bytes->size() > capacity) {
                Error(maps.filePath(name), 0,
                      QStringLiteral("%1 bytes, at most %2 fit").arg(bytes->size()).arg(capacity));
                continue;
            }
            // slot is a pointer to member, which lets the same code fill maps and flags:
            // flags/012.bmp goes to countries[11].flag.
            db.countries[size_t(n - 1)].*slot = *bytes;
        }
    }

private:
    QString root;
    // Belongs to the caller and may be null; messages are then dropped.
    QStringList* errors;
    // Set by Error and never cleared, so it speaks for all that was read so far.
    bool failed = false;
    // Applies when database.txt is absent or has no terminator line: nothing is appended.
    bool nulTerminated = false;
};

} // namespace

// The pattern has to match the whole string, so an empty name, one of more than 100 characters and
// one ending in a line break all fail.
bool IsValidDatabaseName(const QString& name)
{
    static const QRegularExpression valid(
        QRegularExpression::anchoredPattern(u"[A-Za-z0-9_-]{1,100}"_s));
    return valid.match(name).hasMatch();
}

// Pads to at least three digits: 7 gives "007", and a number above 999 keeps all its digits.
QString NumberName(int number)
{
    return QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0'));
}

// Reads in two stages: first the settings and the two lists, then the texts and bitmaps whose file
// names are checked against those lists. It returns a folder only when no stage reported a fault;
// a partly read one is dropped.
std::optional<SourceFolder> ReadSourceFolder(const QString& folder, QStringList* errors)
{
    CSourceReader reader(folder, errors);
    if (!QFileInfo(folder).isDir()) {
        reader.Error(folder, 0, u"not a folder"_s);
        return std::nullopt;
    }
    SourceFolder out;
    reader.ReadDatabaseTxt(out);
    reader.ReadCountries(out.database);
    reader.ReadCategories(out.database);
    // The second stage relies on the final numbers of countries and subcategories. With a fault in
    // the lists, it would report correct files as unexpected.
    if (reader.Failed())
        return std::nullopt;
    // Subcategories are numbered across all categories: with 3 in the first and 2 in the second,
    // the texts run from 001.html to 005.html.
    int total = 0;
    for (const SourceCategory& category : out.database.categories)
        total += int(category.subcategories.size());
    reader.ReadData(out.database, total);
    reader.ReadBitmaps(out.database, u"maps"_s, kMapCapacity, &SourceCountry::map);
    reader.ReadBitmaps(out.database, u"flags"_s, kFlagCapacity, &SourceCountry::flag);
    if (reader.Failed())
        return std::nullopt;
    return out;
}

} // namespace vt::vtdb
