// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/FactIndex.h"

#include "data/CountryDb.h"
#include "data/FactRules.h"

#include <algorithm>
#include <array>
#include <bit>

namespace vt {

namespace fact {
namespace {

// Folds one word: NFD, marks dropped, case-folded, cut to kMaxWordChars.
QString FoldWord(QStringView word)
{
    QString folded;
    folded.reserve(std::min(word.size(), kMaxWordChars));
    for (QChar c : word) {
        if (IsMark(c))
            continue;
        if (folded.size() == kMaxWordChars)
            break;
        folded.append(c.toCaseFolded());
    }
    return folded;
}

// Calls `each(start, length)` for every word of `text` from `from` on.
template <typename Each> void ForEachWord(QStringView text, qsizetype from, Each each)
{
    qsizetype i = from;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && !IsWordChar(text[i]))
            ++i;
        const qsizetype start = i;
        // A combining mark belongs to the letter before it.
        while (i < n && (IsWordChar(text[i]) || (i > start && IsMark(text[i]))))
            ++i;
        if (i > start && !each(start, i - start))
            return;
    }
}

bool BreaksWords(QStringView name)
{
    for (std::string_view tag : kBlockTags)
        if (name.compare(QLatin1StringView(tag.data(), qsizetype(tag.size())),
                         Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

std::optional<char32_t> Entity(QStringView body)
{
    if (body.size() > 1 && body[0] == u'#') {
        bool ok = false;
        const bool hex = body[1] == u'x' || body[1] == u'X';
        const uint code = hex ? body.mid(2).toUInt(&ok, 16) : body.mid(1).toUInt(&ok, 10);
        if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return std::nullopt;
        return char32_t(code);
    }
    static constexpr std::array<std::pair<std::u16string_view, char32_t>, 6> kNamed{
        std::pair{u"amp", U'&'},  std::pair{u"lt", U'<'},    std::pair{u"gt", U'>'},
        std::pair{u"quot", U'"'}, std::pair{u"apos", U'\''}, std::pair{u"nbsp", U' '}};
    for (const auto& [name, ch] : kNamed)
        if (body == QStringView(name.data(), qsizetype(name.size())))
            return ch;
    return std::nullopt;
}

QString VisibleText(QStringView html)
{
    QString out;
    out.reserve(html.size());
    const qsizetype n = html.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        if (c == u'<' && i + 1 < n &&
            (html[i + 1].isLetter() || html[i + 1] == u'/' || html[i + 1] == u'!')) {
            qsizetype j = i + 1;
            if (html[j] == u'/')
                ++j;
            const qsizetype nameStart = j;
            while (j < n && html[j].isLetterOrNumber())
                ++j;
            const QStringView name = html.mid(nameStart, j - nameStart);
            QChar quote;
            while (j < n && (quote != QChar() || html[j] != u'>')) {
                if (quote != QChar() && html[j] == quote)
                    quote = QChar();
                else if (quote == QChar() && (html[j] == u'"' || html[j] == u'\''))
                    quote = html[j];
                ++j;
            }
            if (BreaksWords(name))
                out.append(u' ');
            i = j + 1;
            continue;
        }
        if (c == u'&') {
            const qsizetype semi = html.mid(i + 1, kEntityWindow).indexOf(u';');
            if (semi > 0) {
                if (const std::optional<char32_t> ch = Entity(html.mid(i + 1, semi))) {
                    out.append(QString::fromUcs4(&*ch, 1));
                    i += semi + 2;
                    continue;
                }
            }
        }
        out.append(c);
        ++i;
    }
    return out.normalized(QString::NormalizationForm_D);
}

QStringList FoldedWords(QStringView text)
{
    QStringList words;
    ForEachWord(text, 0, [&](qsizetype start, qsizetype length) {
        words.append(FoldWord(text.mid(start, length)));
        return true;
    });
    return words;
}

QStringList QueryWords(QStringView query)
{
    QStringList words = FoldedWords(query.toString().normalized(QString::NormalizationForm_D));
    words.removeDuplicates();
    return words;
}

std::optional<TextRange> FirstMatch(QStringView text, const QStringList& words, qsizetype from)
{
    std::optional<TextRange> found;
    if (words.isEmpty())
        return found;
    ForEachWord(text, std::clamp<qsizetype>(from, 0, text.size()),
                [&](qsizetype start, qsizetype length) {
                    const QString folded = FoldWord(text.mid(start, length));
                    for (const QString& w : words) {
                        if (folded.startsWith(w)) {
                            found = TextRange{start, length};
                            return false;
                        }
                    }
                    return true;
                });
    return found;
}

} // namespace fact

// ---- the index --------------------------------------------------------------------------------

QStringView CFactIndex::Word(std::size_t i) const
{
    return QStringView(wordChars.data() + wordStart[i], qsizetype(wordStart[i + 1] - wordStart[i]));
}

void CFactIndex::MarkPrefix(QStringView prefix, std::vector<std::uint64_t>& bits) const
{
    const std::size_t count = wordStart.empty() ? 0 : wordStart.size() - 1;
    std::size_t lo = 0, hi = count;
    while (lo < hi) { // first word not below the prefix
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Units(Word(mid)) < Units(prefix))
            lo = mid + 1;
        else
            hi = mid;
    }
    for (std::size_t i = lo; i < count && Units(Word(i)).starts_with(Units(prefix)); ++i) {
        std::uint32_t doc = ~std::uint32_t(0);
        for (std::uint32_t p = postingStart[i]; p < postingStart[i + 1];) {
            std::uint32_t gap = 0;
            for (int shift = 0; p < postingStart[i + 1]; shift += 7) {
                const std::uint8_t byte = postings[p++];
                gap |= std::uint32_t(byte & 0x7f) << shift;
                if (byte < 0x80)
                    break;
            }
            doc += gap;
            if (doc >> 6 < bits.size())
                bits[doc >> 6] |= std::uint64_t(1) << (doc & 63);
        }
    }
}

std::vector<FactHit> CFactIndex::Find(QStringView query) const
{
    std::vector<FactHit> hits;
    const QStringList words = fact::QueryWords(query);
    if (words.isEmpty() || !built || subcategories == 0)
        return hits;
    const std::size_t docs = std::size_t(countries) * std::size_t(subcategories);
    std::vector<std::uint64_t> all((docs + 63) / 64, ~std::uint64_t(0));
    std::vector<std::uint64_t> one(all.size());
    for (const QString& w : words) {
        std::fill(one.begin(), one.end(), 0);
        MarkPrefix(w, one);
        for (std::size_t k = 0; k < all.size(); ++k)
            all[k] &= one[k];
    }
    for (std::size_t k = 0; k < all.size(); ++k) {
        for (std::uint64_t b = all[k]; b != 0; b &= b - 1) {
            const std::size_t doc = k * 64 + std::size_t(std::countr_zero(b));
            if (doc >= docs)
                break;
            hits.push_back(FactHit{int(doc / std::size_t(subcategories)) + 1,
                                   int(doc % std::size_t(subcategories)) + 1});
        }
    }
    return hits;
}

std::size_t CFactIndex::MemoryBytes() const
{
    return wordChars.capacity() * sizeof(char16_t) + wordStart.capacity() * sizeof(std::uint32_t) +
           postings.capacity() + postingStart.capacity() * sizeof(std::uint32_t);
}

} // namespace vt
