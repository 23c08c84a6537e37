// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
//
// The fact index's build. A record is read in one pass over its Windows-1252 bytes: each byte
// stands for the characters Widen makes of it, classified and folded once per program in a
// table; tags are skipped and entities decoded on the bytes as VisibleText does on the
// widened text, and words are gathered as FoldedWords gathers them. Widen decomposes byte by
// byte and every character with a non-zero combining class is a mark, so no canonical
// reordering can change a word: the words are exactly those of
// FoldedWords(VisibleText(Widen(bytes))). Words are interned in a hash table of their own and
// each word's documents kept as ascending gaps, a byte for most, in chains of blocks, until
// Finish lays them out in word order.

#include "data/CountryDb.h"
#include "data/FactIndex.h"
#include "data/FactRules.h"
#include "data/Text.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>
#include <thread>

namespace vt {

namespace {

enum class UnitKind : std::uint8_t
{
    Other, // parts words
    Word,  // a letter or digit
    Mark,  // dropped inside a word, skipped outside one
};

// One UTF-16 unit of the widened text: as read, and as a word holds it (case-folded).
struct Unit
{
    char16_t raw = 0;
    char16_t folded = 0;
    UnitKind kind = UnitKind::Other;
};

Unit Classify(char16_t raw)
{
    const QChar c(raw);
    if (fact::IsWordChar(c))
        return {raw, c.toCaseFolded().unicode(), UnitKind::Word};
    return {raw, raw, fact::IsMark(c) ? UnitKind::Mark : UnitKind::Other};
}

// What one byte widens to, classified.
struct ByteUnits
{
    std::array<Unit, 4> units{};
    std::uint8_t count = 0;
    bool opensTag = false;    // the first unit is a letter: a '<' before the byte opens a tag
    bool extendsName = false; // not ASCII, and the first unit is a letter or digit
};

const std::array<ByteUnits, 256>& ByteTable()
{
    static const std::array<ByteUnits, 256> table = [] {
        std::array<ByteUnits, 256> t{};
        for (int b = 1; b < 256; ++b) {
            const char byte = char(b);
            const QString wide = Widen(QByteArrayView(&byte, 1));
            ByteUnits& entry = t[std::size_t(b)];
            entry.count = std::uint8_t(std::min<qsizetype>(wide.size(), 4));
            for (int k = 0; k < entry.count; ++k)
                entry.units[std::size_t(k)] = Classify(wide.at(k).unicode());
            entry.opensTag = entry.count > 0 && wide.at(0).isLetter();
            entry.extendsName = b >= 0x80 && entry.count > 0 && wide.at(0).isLetterOrNumber();
        }
        return t;
    }();
    return table;
}

bool IsAsciiLetterOrDigit(unsigned char b)
{
    return (b >= '0' && b <= '9') || ((b | 0x20) >= 'a' && (b | 0x20) <= 'z');
}

// The hash of a folded word, unit by unit: HashStep over its units from kHashStart, then
// HashEnd.
constexpr std::uint32_t kHashStart = 2166136261u;
inline std::uint32_t HashStep(std::uint32_t hash, char16_t unit)
{
    return (hash ^ unit) * 16777619u;
}
inline std::uint32_t HashEnd(std::uint32_t hash)
{
    hash ^= hash >> 16;
    hash *= 0x85ebca6bu;
    return hash ^ (hash >> 13);
}

// Gathers words from a stream of units as FoldedWords reads a text: a word starts at a letter
// or digit and goes on over letters, digits and marks; marks are dropped and the folded word
// cut to kMaxWordChars. `onWord(units, length, hash)` gets each word.
template <typename OnWord> class CWordSink
{
public:
    explicit CWordSink(OnWord& f) : onWord(f) {}

    void Put(const Unit& unit)
    {
        if (unit.kind == UnitKind::Word)
            PutWordUnit(unit.folded);
        else if (unit.kind == UnitKind::Other)
            End();
    }
    // A letter or digit, folded.
    void PutWordUnit(char16_t folded)
    {
        if (length < fact::kMaxWordChars) {
            word[std::size_t(length++)] = folded;
            hash = HashStep(hash, folded);
        }
    }
    void End()
    {
        if (length > 0)
            onWord(word.data(), length, HashEnd(hash));
        length = 0;
        hash = kHashStart;
    }

private:
    OnWord& onWord;
    std::array<char16_t, fact::kMaxWordChars> word{};
    qsizetype length = 0; // a word is open while it holds a unit
    std::uint32_t hash = kHashStart;
};

// Whether a name of ASCII letters and digits is a block tag's (as the text reader's
// comparison without regard to case finds it).
bool BreaksWordsAscii(const unsigned char* name, qsizetype length)
{
    std::array<char, fact::kLongestBlockTag> lower{};
    if (length < 1 || length > qsizetype(lower.size()))
        return false;
    for (qsizetype k = 0; k < length; ++k)
        lower[std::size_t(k)] = char(name[k] >= 'A' && name[k] <= 'Z' ? name[k] | 0x20 : name[k]);
    const std::string_view wanted(lower.data(), std::size_t(length));
    return std::find(fact::kBlockTags.begin(), fact::kBlockTags.end(), wanted) !=
           fact::kBlockTags.end();
}

// Feeds the words of a record's bytes (up to its first NUL) to `sink`, reading tags and
// entities as VisibleText does.
template <typename Sink> void ReadRecord(QByteArrayView record, Sink& sink)
{
    const auto& table = ByteTable();
    const auto* p = reinterpret_cast<const unsigned char*>(record.data());
    const qsizetype n = record.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        // Most bytes are ASCII: letters and digits fold to lower case, the rest part words.
        if (IsAsciiLetterOrDigit(b)) {
            sink.PutWordUnit(char16_t(b >= 'A' && b <= 'Z' ? b | 0x20 : b));
            ++i;
            continue;
        }
        if (b < 0x80 && b != '<' && b != '&') {
            sink.End();
            ++i;
            continue;
        }
        if (b == '<' && i + 1 < n &&
            (table[p[i + 1]].opensTag || p[i + 1] == '/' || p[i + 1] == '!')) {
            qsizetype j = i + 1;
            if (p[j] == '/')
                ++j;
            const qsizetype nameStart = j;
            while (j < n && IsAsciiLetterOrDigit(p[j]))
                ++j;
            // A name that goes on past its ASCII letters and digits is no block tag's.
            const bool breaks = !(j < n && table[p[j]].extendsName) &&
                                BreaksWordsAscii(p + nameStart, j - nameStart);
            unsigned char quote = 0;
            while (j < n && (quote != 0 || p[j] != '>')) {
                if (quote != 0 && p[j] == quote)
                    quote = 0;
                else if (quote == 0 && (p[j] == '"' || p[j] == '\''))
                    quote = p[j];
                ++j;
            }
            if (breaks)
                sink.End();
            i = j + 1;
            continue;
        }
        if (b == '&') {
            // The window of widened characters after the '&', each with the byte it came from.
            std::array<char16_t, fact::kEntityWindow> window{};
            std::array<qsizetype, fact::kEntityWindow> from{};
            qsizetype size = 0;
            for (qsizetype k = i + 1; k < n && size < fact::kEntityWindow; ++k)
                for (int u = 0; u < table[p[k]].count && size < fact::kEntityWindow; ++u) {
                    window[std::size_t(size)] = table[p[k]].units[std::size_t(u)].raw;
                    from[std::size_t(size++)] = k;
                }
            const qsizetype semi =
                std::find(window.begin(), window.begin() + size, u';') - window.begin();
            if (semi > 0 && semi < size) {
                if (const std::optional<char32_t> ch =
                        fact::Entity(QStringView(window.data(), semi))) {
                    if (*ch < 0x80) {
                        for (int u = 0; u < table[*ch].count; ++u)
                            sink.Put(table[*ch].units[std::size_t(u)]);
                    } else {
                        const QString decoded =
                            QString::fromUcs4(&*ch, 1).normalized(QString::NormalizationForm_D);
                        for (QChar c : decoded)
                            sink.Put(Classify(c.unicode()));
                    }
                    i = from[std::size_t(semi)] + 1;
                    continue;
                }
            }
        }
        const ByteUnits& units = table[b];
        for (int u = 0; u < units.count; ++u)
            sink.Put(units.units[std::size_t(u)]);
        ++i;
    }
    sink.End();
}

} // namespace

QStringList fact::RecordWords(QByteArrayView record)
{
    QStringList words;
    const auto onWord = [&](const char16_t* word, qsizetype length, std::uint32_t) {
        words.append(QString::fromUtf16(word, length));
    };
    CWordSink sink(onWord);
    ReadRecord(record, sink);
    words.removeDuplicates();
    return words;
}

// ---- the build --------------------------------------------------------------------------------

struct CFactIndex::Builder
{
    // One distinct word: its folded units, chars[charStart … charStart + length), and its
    // documents as gaps from the one before (the first from -1), 7 bits a byte, the high bit set
    // on every byte but a gap's last; in a chain of blocks, each block's payload led by the
    // address of the next block's payload.
    struct Word
    {
        std::uint32_t hash = 0;
        std::uint32_t charStart = 0;
        std::uint32_t bytes = 0;
        std::int32_t lastDoc = -1;
        std::uint16_t length = 0;
        std::uint16_t fill = 0; // bytes used in the last block
        std::uint16_t room = 0; // the last block's payload
        unsigned char* head = nullptr;
        unsigned char* tail = nullptr; // the last block's payload
    };
    struct Bucket
    {
        std::uint32_t hash = 0;
        std::uint32_t word = 0; // word + 1; 0 when free
    };
    static constexpr std::size_t kLink = sizeof(unsigned char*);
    static constexpr std::uint16_t kFirstBlock = 8, kLargestBlock = 4096 - kLink;
    static constexpr std::size_t kSlab = std::size_t(1) << 20;

    std::vector<char16_t> chars;
    std::vector<Word> words;
    std::vector<Bucket> buckets = std::vector<Bucket>(4096);
    std::vector<std::unique_ptr<unsigned char[]>> slabs;
    std::size_t slabUsed = kSlab;

    QStringView Text(const Word& word) const
    {
        return QStringView(chars.data() + word.charStart, word.length);
    }

    std::uint32_t Intern(const char16_t* units, qsizetype length, std::uint32_t hash)
    {
        const std::size_t mask = buckets.size() - 1;
        for (std::size_t s = hash & mask;; s = (s + 1) & mask) {
            const Bucket bucket = buckets[s];
            if (bucket.word == 0)
                break;
            if (bucket.hash != hash)
                continue;
            const Word& word = words[bucket.word - 1];
            if (word.length != length)
                continue;
            const char16_t* held = chars.data() + word.charStart;
            qsizetype k = 0;
            while (k < length && held[k] == units[k])
                ++k;
            if (k == length)
                return bucket.word - 1;
        }
        const auto id = std::uint32_t(words.size());
        Word& word = words.emplace_back();
        word.hash = hash;
        word.charStart = std::uint32_t(chars.size());
        word.length = std::uint16_t(length);
        chars.insert(chars.end(), units, units + length);
        if (2 * words.size() > buckets.size()) {
            buckets.assign(buckets.size() * 2, Bucket{});
            for (std::uint32_t w = 0; w < words.size(); ++w)
                Place(w);
        } else {
            Place(id);
        }
        return id;
    }

    void Place(std::uint32_t id)
    {
        const std::size_t mask = buckets.size() - 1;
        std::size_t s = words[id].hash & mask;
        while (buckets[s].word != 0)
            s = (s + 1) & mask;
        buckets[s] = Bucket{words[id].hash, id + 1};
    }

    unsigned char* Allocate(std::size_t size)
    {
        if (kSlab - slabUsed < size) {
            slabs.push_back(std::make_unique_for_overwrite<unsigned char[]>(kSlab));
            slabUsed = 0;
        }
        unsigned char* block = slabs.back().get() + slabUsed;
        slabUsed += size;
        return block;
    }

    void Put(Word& word, unsigned char byte)
    {
        if (word.fill == word.room) {
            const std::uint16_t room =
                word.room == 0 ? kFirstBlock
                               : std::uint16_t(std::min<int>(2 * word.room, kLargestBlock));
            unsigned char* payload = Allocate(kLink + room) + kLink;
            std::memset(payload - kLink, 0, kLink);
            if (word.tail)
                std::memcpy(word.tail - kLink, &payload, kLink);
            else
                word.head = payload;
            word.tail = payload;
            word.fill = 0;
            word.room = room;
        }
        word.tail[word.fill++] = byte;
        ++word.bytes;
    }

    // Adds document `doc` to word `id`'s list, once; documents come in ascending order.
    void Add(std::uint32_t id, std::int32_t doc)
    {
        Word& word = words[id];
        if (word.lastDoc == doc)
            return;
        auto gap = std::uint32_t(doc - word.lastDoc);
        word.lastDoc = doc;
        while (gap >= 0x80) {
            Put(word, static_cast<unsigned char>(gap | 0x80));
            gap >>= 7;
        }
        Put(word, static_cast<unsigned char>(gap));
    }

    // The words of the record being added (the first of the buffers' entries), gathered before
    // they are looked up so that the lookups can ask for their memory ahead.
    struct Pending
    {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        std::uint32_t hash = 0;
    };
    std::vector<char16_t> recordUnits;
    std::vector<Pending> recordWords;
    static constexpr std::size_t kAhead = 4;

    // Adds the words of a record's bytes to document `doc`.
    void AddRecord(QByteArrayView bytes, std::int32_t doc)
    {
        std::size_t unitsUsed = 0, count = 0;
        const auto onWord = [&](const char16_t* units, qsizetype length, std::uint32_t hash) {
            if (unitsUsed + std::size_t(length) > recordUnits.size())
                recordUnits.resize(2 * (unitsUsed + std::size_t(length)));
            if (count == recordWords.size())
                recordWords.resize(2 * count + 64);
            recordWords[count++] = {std::uint32_t(unitsUsed), std::uint32_t(length), hash};
            std::copy_n(units, length, recordUnits.data() + unitsUsed);
            unitsUsed += std::size_t(length);
        };
        CWordSink sink(onWord);
        ReadRecord(bytes, sink);
        // The words' memory is asked for in three steps ahead of their use: the bucket, then
        // the word it holds, then the word's units and the end of its documents.
        for (std::size_t k = 0; k < count; ++k) {
            if (k + 3 * kAhead < count)
                __builtin_prefetch(
                    &buckets[recordWords[k + 3 * kAhead].hash & (buckets.size() - 1)]);
            if (k + 2 * kAhead < count) {
                const Pending& ahead = recordWords[k + 2 * kAhead];
                const Bucket& bucket = buckets[ahead.hash & (buckets.size() - 1)];
                if (bucket.word != 0)
                    __builtin_prefetch(&words[bucket.word - 1]);
            }
            if (k + kAhead < count) {
                const Pending& ahead = recordWords[k + kAhead];
                const Bucket& bucket = buckets[ahead.hash & (buckets.size() - 1)];
                if (bucket.word != 0) {
                    const Word& word = words[bucket.word - 1];
                    __builtin_prefetch(chars.data() + word.charStart);
                    if (word.tail)
                        __builtin_prefetch(word.tail + word.fill, 1);
                }
            }
            const Pending& w = recordWords[k];
            Add(Intern(recordUnits.data() + w.start, w.length, w.hash), doc);
        }
    }

    // Adds countries first … last (1-based) of `db`.
    void AddCountries(const CCountryDb& db, const QStringList& names,
                      const std::vector<TreeCategory>& tree, int first, int last);

    // Adds the documents of `later`, whose documents all come after this builder's: each list
    // of `later` is appended, its first gap counted again from this builder's last document.
    void Absorb(const Builder& later)
    {
        for (const Word& from : later.words) {
            const std::uint32_t id =
                Intern(later.chars.data() + from.charStart, from.length, from.hash);
            std::uint32_t left = from.bytes, first = 0;
            int shift = 0;
            bool inFirst = true;
            std::uint16_t room = kFirstBlock;
            for (const unsigned char* block = from.head; left > 0;) {
                const std::uint32_t take = std::min<std::uint32_t>(left, room);
                for (std::uint32_t k = 0; k < take; ++k) {
                    if (!inFirst) {
                        Put(words[id], block[k]);
                        continue;
                    }
                    first |= std::uint32_t(block[k] & 0x7f) << shift;
                    shift += 7;
                    if (block[k] < 0x80) {
                        inFirst = false;
                        Add(id, std::int32_t(first) - 1);
                    }
                }
                left -= take;
                std::memcpy(&block, block - kLink, kLink);
                room = std::uint16_t(std::min<int>(2 * room, kLargestBlock));
            }
            if (from.bytes > 0)
                words[id].lastDoc = from.lastDoc;
        }
    }

    // The ids of `text`'s folded words (a name or title, read as FoldedWords reads it).
    std::vector<std::uint32_t> InternText(const QString& text)
    {
        std::vector<std::uint32_t> ids;
        for (const QString& folded : fact::FoldedWords(text)) {
            const auto* units = reinterpret_cast<const char16_t*>(folded.utf16());
            std::uint32_t hash = kHashStart;
            for (qsizetype k = 0; k < folded.size(); ++k)
                hash = HashStep(hash, units[k]);
            ids.push_back(Intern(units, folded.size(), HashEnd(hash)));
        }
        return ids;
    }
};

void CFactIndex::Builder::AddCountries(const CCountryDb& db, const QStringList& names,
                                       const std::vector<TreeCategory>& tree, int first, int last)
{
    const int total = db.SubcategoryTotal();
    // The words of subcategory s's title, "Category:Subcategory".
    std::vector<std::vector<std::uint32_t>> titles(static_cast<std::size_t>(total));
    for (const TreeCategory& category : tree)
        for (int k = 0; k < category.subcategoryNames.size(); ++k)
            if (const int s = category.firstSubcategory + k; s >= 1 && s <= total)
                titles[std::size_t(s - 1)] =
                    InternText(category.name + u':' + category.subcategoryNames[k]);
    const std::vector<std::uint32_t> noData = InternText(QString::fromUtf16(kNoDataText));
    for (int c = first; c <= last; ++c) {
        const std::vector<std::uint32_t> name =
            InternText(c <= names.size() ? names[c - 1] : QString());
        db.ReadCountryRecords(c, [&](int s, QByteArrayView bytes) {
            if (s < 1 || s > total)
                return;
            const std::int32_t doc = (c - 1) * total + (s - 1);
            for (std::uint32_t id : name)
                Add(id, doc);
            for (std::uint32_t id : titles[std::size_t(s - 1)])
                Add(id, doc);
            if (bytes.isEmpty()) {
                for (std::uint32_t id : noData)
                    Add(id, doc);
                return;
            }
            AddRecord(bytes, doc);
        });
    }
}

void CFactIndex::Build(const CCountryDb& db)
{
    countries = db.CountryCount();
    subcategories = db.SubcategoryTotal();
    const QStringList names = db.ReadCountryNames();
    const std::vector<TreeCategory> tree = db.ReadTree();
    // With a second core, the later half of the countries is read on a thread of its own and
    // joined to the earlier half's lists (each read opens the file for itself).
    const int half = std::thread::hardware_concurrency() > 1 ? countries / 2 : countries;
    Builder earlier, later;
    std::thread worker;
    if (half < countries)
        worker = std::thread([&] { later.AddCountries(db, names, tree, half + 1, countries); });
    struct Joiner
    {
        std::thread& thread;
        ~Joiner()
        {
            if (thread.joinable())
                thread.join();
        }
    } joiner{worker};
    earlier.AddCountries(db, names, tree, 1, half);
    if (worker.joinable()) {
        worker.join();
        earlier.Absorb(later);
        later = Builder(); // its memory goes before the index is laid out
    }
    Finish(earlier);
}

void CFactIndex::Finish(Builder& builder)
{
    const std::size_t count = builder.words.size();
    std::vector<std::uint32_t> order(count);
    std::size_t bytes = 0;
    for (std::uint32_t id = 0; id < count; ++id) {
        order[id] = id;
        bytes += builder.words[id].bytes;
    }
    // In the order of their UTF-16 units, as MarkPrefix searches them.
    std::sort(order.begin(), order.end(), [&builder](std::uint32_t a, std::uint32_t b) {
        return Units(builder.Text(builder.words[a])) < Units(builder.Text(builder.words[b]));
    });
    wordChars.clear();
    wordStart.clear();
    postings.clear();
    postingStart.clear();
    wordChars.reserve(builder.chars.size());
    wordStart.reserve(count + 1);
    postings.reserve(bytes);
    postingStart.reserve(count + 1);
    for (std::uint32_t id : order) {
        const Builder::Word& word = builder.words[id];
        wordStart.push_back(std::uint32_t(wordChars.size()));
        const QStringView text = builder.Text(word);
        wordChars.insert(wordChars.end(), text.utf16(), text.utf16() + text.size());
        postingStart.push_back(std::uint32_t(postings.size()));
        std::uint32_t left = word.bytes;
        std::uint16_t room = Builder::kFirstBlock;
        for (const unsigned char* block = word.head; left > 0;) {
            const std::uint32_t take = std::min<std::uint32_t>(left, room);
            postings.insert(postings.end(), block, block + take);
            left -= take;
            std::memcpy(&block, block - Builder::kLink, Builder::kLink);
            room = std::uint16_t(std::min<int>(2 * room, Builder::kLargestBlock));
        }
    }
    wordStart.push_back(std::uint32_t(wordChars.size()));
    postingStart.push_back(std::uint32_t(postings.size()));
    built = true;
}

} // namespace vt
