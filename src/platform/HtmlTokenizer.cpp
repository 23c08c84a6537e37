// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/HtmlTokenizer.h"

namespace vt::html {
namespace {

using namespace Qt::StringLiterals;

bool IsSpace(QChar c)
{
    return c.isSpace();
}

// A name Qt reads the same way whatever decoding it does: ASCII letters, digits and a few marks
// (as in "o:p" or "data-x").
bool IsPlainName(QStringView raw)
{
    if (raw.isEmpty())
        return false;
    for (const QChar c : raw) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                        (u >= '0' && u <= '9') || u == '-' || u == '_' || u == ':';
        if (!ok)
            return false;
    }
    return true;
}

class HtmlTokenizer final
{
public:
    explicit HtmlTokenizer(const QString& text) : txt(text), len(text.size()) {}

    std::vector<Token> Tokens()
    {
        std::vector<Token> tokens;
        qsizetype textFrom = 0;
        while (pos < len) {
            if (txt.at(pos) != u'<') {
                ++pos;
                continue;
            }
            if (pos > textFrom)
                tokens.push_back(Token{Token::Text, textFrom, pos, {}, {}, false});
            ++pos;
            tokens.push_back(Tag());
            textFrom = pos;
        }
        if (len > textFrom)
            tokens.push_back(Token{Token::Text, textFrom, len, {}, {}, false});
        return tokens;
    }

private:
    bool HasPrefix(QChar c) const { return pos < len && txt.at(pos) == c; }
    void EatSpace()
    {
        while (pos < len && IsSpace(txt.at(pos)))
            ++pos;
    }

    // Qt's parseWord, without decoding entities: `quoted` says how the word was written and
    // `raw` holds its characters (single-quoted words with their \' escapes resolved).
    struct Word
    {
        QString raw;
        char quote = 0;
    };
    Word ParseWord()
    {
        Word word;
        if (HasPrefix(u'"')) {
            word.quote = '"';
            const qsizetype from = ++pos;
            while (pos < len && txt.at(pos) != u'"')
                ++pos;
            word.raw = txt.mid(from, pos - from);
            if (pos < len)
                ++pos;
        } else if (HasPrefix(u'\'')) {
            word.quote = '\'';
            ++pos;
            while (pos < len) {
                const QChar c = txt.at(pos++);
                if (c == u'\\' && pos < len && txt.at(pos) == u'\'') {
                    word.raw += u'\'';
                    ++pos;
                } else if (c == u'\'') {
                    break;
                } else {
                    word.raw += c;
                }
            }
        } else {
            const qsizetype from = pos;
            while (pos < len) {
                const QChar c = txt.at(pos++);
                if (c == u'>' || (c == u'/' && pos < len && txt.at(pos) == u'>') || c == u'<' ||
                    c == u'=' || IsSpace(c)) {
                    --pos;
                    break;
                }
            }
            word.raw = txt.mid(from, pos - from);
        }
        return word;
    }

    Token Tag()
    {
        Token token;
        EatSpace();
        if (HasPrefix(u'!')) {
            ++pos;
            if (pos + 1 < len && txt.at(pos) == u'-' && txt.at(pos + 1) == u'-') {
                pos += 2;
                const qsizetype end = txt.indexOf("-->"_L1, pos);
                pos = end >= 0 ? end + 3 : len;
            } else {
                while (pos < len && txt.at(pos++) != u'>') {
                }
            }
            token.kind = Token::Declaration;
            return token;
        }
        if (HasPrefix(u'/')) {
            ++pos;
            const Word word = ParseWord();
            const QString name = word.raw.trimmed();
            if (!word.quote && IsPlainName(name))
                token.name = name.toLower();
            while (pos < len && txt.at(pos++) != u'>') {
            }
            token.kind = Token::Close;
            return token;
        }
        token.kind = Token::Open;
        const Word name = ParseWord();
        if (!name.quote && IsPlainName(name.raw))
            token.name = name.raw.toLower();
        // Qt's parseAttributes.
        while (pos < len) {
            EatSpace();
            if (HasPrefix(u'>') || HasPrefix(u'/'))
                break;
            const Word key = ParseWord();
            if (key.raw.isEmpty())
                break;
            Attribute attribute;
            attribute.key = key.raw.toLower();
            attribute.bare = true;
            EatSpace();
            bool plainKey = !key.quote && IsPlainName(key.raw);
            if (HasPrefix(u'=')) {
                ++pos;
                EatSpace();
                const Word value = ParseWord();
                attribute.bare = false;
                if (value.quote == '\'') {
                    // No entities in single quotes: encode the two characters that would be
                    // read differently in double quotes.
                    attribute.value = value.raw;
                    attribute.value.replace(u'&', u"&amp;"_s);
                    attribute.value.replace(u'"', u"&quot;"_s);
                } else {
                    attribute.value = value.raw;
                    attribute.value.replace(u'"', u"&quot;"_s);
                }
                if (value.raw.isEmpty())
                    plainKey = false; // Qt drops attributes with an empty value
            }
            if (plainKey)
                token.attributes.push_back(std::move(attribute));
        }
        // Qt's end of a tag: everything up to '>', a '/' on the way closes it.
        while (pos < len && txt.at(pos) != u'>') {
            if (txt.at(pos) == u'/')
                token.selfClosed = true;
            ++pos;
        }
        ++pos;
        return token;
    }

    const QString& txt;
    const qsizetype len;
    qsizetype pos = 0;
};

} // namespace

std::vector<Token> Tokenize(const QString& text)
{
    return HtmlTokenizer(text).Tokens();
}

} // namespace vt::html
