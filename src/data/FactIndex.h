// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vt {

class CCountryDb;

// Matching rules shared by the fact search, its tool and the marking on a data screen.
//
// A word is a run of letters and digits. Words are folded for matching: decomposed (NFD),
// combining marks dropped, case-folded; so "Côte", "COTE" and "cote" fold alike. Folded words
// are cut to kMaxWordChars, so a record of one huge word costs no more than a long word.
namespace fact {

inline constexpr qsizetype kMaxWordChars = 48;

// The text a reader sees of a data record's HTML: tags removed whole (a quoted attribute may
// hold '>'; an unclosed tag hides the rest), the common entities and numeric references
// decoded, line and block tags read as a space. Any other '<' or '&' is kept as a character.
QString VisibleText(QStringView html);

// The folded words of `text`, in order, repeats kept.
QStringList FoldedWords(QStringView text);

// The query's folded words, each once, in the order typed; empty when none was typed.
QStringList QueryWords(QStringView query);

// The first word of `text` at or after `from` that one of the folded `words` begins: its start
// and length in `text`'s characters. Nothing when there is none.
struct TextRange
{
    qsizetype start = 0;
    qsizetype length = 0;
};
std::optional<TextRange> FirstMatch(QStringView text, const QStringList& words, qsizetype from = 0);

// The distinct folded words of a data record's Windows-1252 bytes, in order, as the index reads
// them in one pass: always those of FoldedWords(VisibleText(Widen(record))).
QStringList RecordWords(QByteArrayView record);

} // namespace fact

// One data screen that matched: its country and subcategory, both 1-based.
struct FactHit
{
    int country = 0;
    int subcategory = 0;
    friend bool operator==(const FactHit&, const FactHit&) = default;
};

// In-memory word index over every data record of a country database (nothing is written to
// disk). Documents are numbered country by country, subcategory by subcategory, so hits come
// out in that order.
class CFactIndex final
{
public:
    // Reads every data record of the open database `db` and indexes what its data screen shows:
    // the country's name, the category and subcategory names of the title and the record's
    // visible text ("No Data" for an empty or unreadable record, as the screen shows).
    void Build(const CCountryDb& db);

    bool IsBuilt() const { return built; }
    int CountryCount() const { return countries; }
    int SubcategoryTotal() const { return subcategories; }

    // Every data screen on which each of the query's words begins some word; in country order,
    // then subcategory order. Empty for a query without words.
    std::vector<FactHit> Find(QStringView query) const;

    // Memory held by the built index, in bytes (the arrays' capacities).
    std::size_t MemoryBytes() const;

private:
    struct Builder;
    void Finish(Builder& builder);
    // Adds `bits` (one per document) every document holding a word that begins with `prefix`.
    void MarkPrefix(QStringView prefix, std::vector<std::uint64_t>& bits) const;
    QStringView Word(std::size_t i) const;
    // The words' order: by their UTF-16 units.
    static std::u16string_view Units(QStringView text)
    {
        return {reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size())};
    }

    bool built = false;
    int countries = 0;
    int subcategories = 0;
    // Distinct folded words, sorted: word i is wordChars[wordStart[i] … wordStart[i + 1]).
    std::vector<char16_t> wordChars;
    std::vector<std::uint32_t> wordStart;
    // Documents of word i: postings[postingStart[i] … postingStart[i + 1]), ascending, each as
    // its gap from the one before (the first from -1) in 7-bit groups, low group first, the
    // high bit set on every byte but a gap's last.
    std::vector<std::uint8_t> postings;
    std::vector<std::uint32_t> postingStart;
};

} // namespace vt
