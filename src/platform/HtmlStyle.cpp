// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "platform/HtmlStyle.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vt {

namespace {

using namespace Qt::StringLiterals;

// ---- entities ------------------------------------------------------------------------------

// `text` with its character references decoded as Qt's HTML parser decodes them in attribute
// values and text: the reference ends at ';' within nine characters and holds no blank. Only
// the references plain CSS needs are decoded; any other stays as "&...", which no bounded value
// may hold, so the declaration that holds it is dropped.
QString DecodeEntities(QStringView text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype len = text.size();
    qsizetype pos = 0;
    while (pos < len) {
        const QChar c = text.at(pos++);
        if (c != u'&') {
            out += c;
            continue;
        }
        // Remembered so that a reference that cannot be decoded can be rewound to just after its
        // '&'.
        const qsizetype from = pos;
        qsizetype entityLen = 0;
        bool error = false;
        while (pos < len) {
            const QChar e = text.at(pos++);
            // pos already counts the character just read, so ';' may be at most the ninth one.
            // Text that ends before any ';' is no error: a final "&lt" still decodes to '<'.
            if (e.isSpace() || pos - from > 9) {
                error = true;
                break;
            }
            if (e == u';')
                break;
            ++entityLen;
        }
        QChar decoded;
        if (!error && entityLen > 0) {
            const QStringView name = text.sliced(from, entityLen);
            if (name == u"quot")
                decoded = u'"';
            else if (name == u"amp")
                decoded = u'&';
            else if (name == u"lt")
                decoded = u'<';
            else if (name == u"gt")
                decoded = u'>';
            else if (name.size() > 1 && name.front() == u'#') {
                const bool hex = name.at(1) == u'x' || name.at(1) == u'X';
                bool ok = false;
                const uint code = name.sliced(hex ? 2 : 1).toUInt(&ok, hex ? 16 : 10);
                // No bounded value accepts U+FFFD, so a reference at 0x80 or above spoils the
                // value it stands in. "&#59;" becomes ';' and separates declarations like a typed
                // one.
                if (ok)
                    decoded = code < 0x80 ? QChar(char16_t(code)) : QChar(u'\uFFFD');
            }
        }
        // Also taken for "&#0;", whose decoded character is itself null. Only the '&' is written;
        // the characters after it are scanned again as plain text, so a reference that starts
        // among them is still found.
        if (decoded.isNull()) {
            pos = from;
            out += u'&';
        } else {
            out += decoded;
        }
    }
    return out;
}

// `css` without its comments (each becomes a blank); strings are kept as they are.
QString WithoutComments(const QString& css)
{
    QString out;
    out.reserve(css.size());
    QChar quote;
    for (qsizetype i = 0; i < css.size(); ++i) {
        const QChar c = css.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            out += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            out += c;
        } else if (c == u'/' && i + 1 < css.size() && css.at(i + 1) == u'*') {
            const qsizetype end = css.indexOf("*/"_L1, i + 2);
            // Leaves i on the closing '/', which the loop then steps over; a comment without an
            // end swallows the rest of the text.
            i = end < 0 ? css.size() : end + 1;
            out += u' ';
        } else {
            out += c;
        }
    }
    return out;
}

// ---- values --------------------------------------------------------------------------------

bool IsNameStart(QChar c)
{
    // '-' counts as a start so that names such as "-qt-list-indent" are read whole. Token()
    // therefore has to try a signed number before a name.
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_' || u == '-';
}

bool IsNameChar(QChar c)
{
    return IsNameStart(c) || (c.unicode() >= '0' && c.unicode() <= '9');
}

bool IsDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Characters a url() may hold unquoted: those of "data:" URLs and plain names.
bool IsUrlChar(QChar c)
{
    // Without quotes, blanks, parentheses, '&' or '<', an address can be written back unquoted and
    // still end where it did before.
    return IsNameChar(c) || QStringView(u"+/=:;,.%~?#").contains(c);
}

// What the numbers of a property measure.
enum class NumberKind
{
    Length,
    Font,
    Indent,
};

// The largest magnitude of a number in `unit` (lower case; empty for a plain number) for a
// property of `kind`; 0 for a unit the property may not use.
double MaxNumber(NumberKind kind, QStringView unit)
{
    // Indents are plain level counts; any unit gives 0, which makes Number() refuse the value.
    if (kind == NumberKind::Indent)
        return unit.isEmpty() ? StyleBounds::kMaxIndentLevels : 0;
    const bool font = kind == NumberKind::Font;
    if (unit.isEmpty())
        return 1000; // also font weights and colour components
    if (unit == u"px")
        return font ? StyleBounds::kMaxFontPx : StyleBounds::kMaxLengthPx;
    // At 96 dots per inch 750pt is 1000 pixels and 150pt is 200 pixels.
    if (unit == u"pt")
        return font ? 150 : 750;
    if (unit == u"em" || unit == u"ex")
        return font ? 12 : 60;
    if (unit == u"%")
        return font ? 1200 : 1000;
    return 0;
}

NumberKind KindOf(QStringView property)
{
    // The font shorthand has one kind for all its numbers, so the line height in "12px/20px" falls
    // under the font limit too.
    if (property == u"font-size" || property == u"font")
        return NumberKind::Font;
    if (property == u"-qt-block-indent" || property == u"-qt-list-indent")
        return NumberKind::Indent;
    return NumberKind::Length;
}

// The properties Qt's text document applies, and that are kept.
bool IsKnownProperty(const QString& name)
{
    // Built on the first call and shared by later ones. The lookup is case-sensitive, so the
    // caller passes the name in lower case.
    static const QSet<QString> known = [] {
        const QString names = QStringLiteral(
            "background background-attachment background-color background-image "
            "background-position background-repeat border border-bottom border-bottom-color "
            "border-bottom-style border-bottom-width border-collapse border-color "
            "border-left border-left-color border-left-style border-left-width border-right "
            "border-right-color border-right-style border-right-width border-style "
            "border-top border-top-color border-top-style border-top-width border-width "
            "color float font font-family font-size font-style font-variant font-weight "
            "height letter-spacing line-height list-style list-style-type margin "
            "margin-bottom margin-left margin-right margin-top padding padding-bottom "
            "padding-left padding-right padding-top page-break-after page-break-before "
            "text-align text-decoration text-decoration-color text-indent text-transform "
            "vertical-align white-space width word-spacing -qt-block-indent "
            "-qt-line-height-type -qt-list-indent -qt-list-number-prefix "
            "-qt-list-number-suffix -qt-paragraph-type -qt-user-state ");
        // The list ends in a blank; without SkipEmptyParts the empty name would be in the set and
        // ":red" would pass as a known property.
        const QStringList list = names.split(u' ', Qt::SkipEmptyParts);
        return QSet<QString>(list.begin(), list.end());
    }();
    return known.contains(name);
}

// One value re-written token by token: numbers (bounded), names, #hashes, quoted strings,
// url(...), functions of plain arguments, commas, slashes and "!important". Anything else makes
// the whole value invalid.
class CValueWriter final
{
public:
    // Good for one Write() only, since the position and the output carry over. The view is not
    // owned and must outlive the writer.
    CValueWriter(QStringView value, NumberKind numbers) : v(value), kind(numbers) {}

    std::optional<QString> Write()
    {
        while (true) {
            SkipBlanks();
            if (pos >= v.size())
                break;
            // Each token either moves pos forward or fails, so the loop ends. One failure discards
            // what was already written, never leaving half a value.
            if (!Token())
                return std::nullopt;
        }
        // Refuses an unclosed function such as "rgb(1,2" and a value with nothing but blanks.
        if (functionOpen || out.isEmpty())
            return std::nullopt;
        return out;
    }

private:
    void SkipBlanks()
    {
        while (pos < v.size() && IsBlank(v.at(pos)))
            ++pos;
    }

    // Appends `token`, separated from the one before as its kind needs.
    void Put(const QString& token, bool joinBefore = false)
    {
        // Spacing is rebuilt, not copied: "rgb(1 ,2)" becomes "rgb(1, 2)" and "12px / 14px"
        // becomes "12px/14px".
        if (!out.isEmpty() && !joinBefore && !out.endsWith(u'(') && !out.endsWith(u'/'))
            out += u' ';
        out += token;
    }

    bool Token()
    {
        const QChar c = v.at(pos);
        // Tested before names because '-' also starts a name: "-5px" is a number, "-qt-x" a name.
        if (IsDigit(c) || c == u'.' ||
            ((c == u'+' || c == u'-') && pos + 1 < v.size() &&
             (IsDigit(v.at(pos + 1)) || v.at(pos + 1) == u'.')))
            return Number();
        if (IsNameStart(c))
            return Name();
        if (c == u'#')
            return Hash();
        if (c == u'"' || c == u'\'')
            return String();
        if (c == u',') {
            ++pos;
            Put(u","_s, true);
            return true;
        }
        if (c == u'/') {
            ++pos;
            Put(u"/"_s, true);
            return true;
        }
        // A ')' with no function open falls through to the final refusal.
        if (c == u')' && functionOpen) {
            ++pos;
            functionOpen = false;
            Put(u")"_s, true);
            return true;
        }
        if (c == u'!' && !functionOpen) {
            ++pos;
            // Blanks are allowed after the mark and case is ignored, so "! IMPORTANT" comes out as
            // "!important".
            SkipBlanks();
            const qsizetype from = pos;
            while (pos < v.size() && IsNameChar(v.at(pos)))
                ++pos;
            if (v.sliced(from, pos - from).compare(u"important", Qt::CaseInsensitive) != 0)
                return false;
            Put(u"!important"_s);
            return true;
        }
        return false;
    }

    // After a number, a unit or a name: only a blank, a separator or the end may follow.
    bool AtBoundary() const
    {
        if (pos >= v.size())
            return true;
        const QChar c = v.at(pos);
        return IsBlank(c) || c == u',' || c == u'/' || (c == u')' && functionOpen);
    }

    bool Number()
    {
        const qsizetype from = pos;
        if (v.at(pos) == u'+' || v.at(pos) == u'-')
            ++pos;
        qsizetype digits = 0;
        while (pos < v.size() && IsDigit(v.at(pos)))
            ++pos, ++digits;
        if (pos < v.size() && v.at(pos) == u'.') {
            ++pos;
            qsizetype fraction = 0;
            while (pos < v.size() && IsDigit(v.at(pos)))
                ++pos, ++fraction;
            // A point needs digits after it but none before: ".5" passes, "1." does not.
            if (fraction == 0)
                return false;
            digits += fraction;
        }
        if (digits == 0)
            return false;
        const QStringView number = v.sliced(from, pos - from);
        const qsizetype unitFrom = pos;
        if (pos < v.size() && v.at(pos) == u'%') {
            ++pos;
        } else {
            // Stopping at '-' and at digits leaves "10px-5" and "1e3" short of a boundary, so both
            // are refused; exponents are not accepted here.
            while (pos < v.size() && IsNameStart(v.at(pos)) && v.at(pos) != u'-')
                ++pos;
        }
        const QString unit = v.sliced(unitFrom, pos - unitFrom).toString().toLower();
        if (!AtBoundary())
            return false;
        const double limit = MaxNumber(kind, unit);
        bool ok = false;
        const double value = number.toDouble(&ok);
        // A number too large for a double is refused, whereas one that is merely over the limit is
        // clamped below.
        if (limit <= 0 || !ok || !std::isfinite(value))
            return false;
        // A number within the limit keeps its own digits, so bounding the result again changes
        // nothing. Past the limit the sign and unit stay: "-2000pt" as a margin becomes "-750pt".
        if (std::abs(value) <= limit)
            Put(number.toString() + unit);
        else
            Put((value < 0 ? u"-"_s : QString()) + QString::number(int(limit)) + unit);
        return true;
    }

    bool Name()
    {
        const qsizetype from = pos;
        while (pos < v.size() && IsNameChar(v.at(pos)))
            ++pos;
        const QString name = v.sliced(from, pos - from).toString();
        if (pos < v.size() && v.at(pos) == u'(') {
            ++pos;
            // Functions do not nest, and this test comes before the one for url, so a url() inside
            // another function is refused as well.
            if (functionOpen)
                return false;
            if (name.compare(u"url", Qt::CaseInsensitive) == 0)
                return Url();
            // No boundary check here: the arguments follow as ordinary tokens until Token() meets
            // the ")".
            functionOpen = true;
            Put(name + u'(');
            return true;
        }
        if (!AtBoundary())
            return false;
        Put(name);
        return true;
    }

    bool Hash()
    {
        const qsizetype from = pos++;
        while (pos < v.size() && IsNameChar(v.at(pos)))
            ++pos;
        // The length includes the '#', so at least one character must follow it. Digits may come
        // first, as in "#123".
        if (pos - from < 2 || !AtBoundary())
            return false;
        Put(v.sliced(from, pos - from).toString());
        return true;
    }

    // A quoted name, written in single quotes; no quote, backslash or markup inside.
    bool String()
    {
        const QChar quote = v.at(pos++);
        const qsizetype from = pos;
        while (pos < v.size() && v.at(pos) != quote) {
            const QChar c = v.at(pos);
            // The other kind of quote is refused too: a single one would end the rewritten string,
            // and a double one would end the style="..." attribute the result is written into. A
            // '<' could open a tag in a sheet, and '&' could form a reference when the output is
            // decoded again.
            if (c.unicode() < 0x20 || c.unicode() > 0x7E || c == u'\\' || c == u'"' || c == u'\'' ||
                c == u'<' || c == u'&')
                return false;
            ++pos;
        }
        if (pos >= v.size())
            return false;
        const QStringView text = v.sliced(from, pos - from);
        ++pos;
        if (!AtBoundary())
            return false;
        Put(u'\'' + text.toString() + u'\'');
        return true;
    }

    // url( already read: a plain address, quoted or not, then ")".
    bool Url()
    {
        SkipBlanks();
        QChar quote;
        if (pos < v.size() && (v.at(pos) == u'"' || v.at(pos) == u'\''))
            quote = v.at(pos++);
        const qsizetype from = pos;
        // Stops at the first character outside the allowed set; unless that is the closing quote,
        // a blank or ")", the checks below refuse the address.
        while (pos < v.size() && IsUrlChar(v.at(pos)))
            ++pos;
        const QStringView address = v.sliced(from, pos - from);
        if (!quote.isNull()) {
            if (pos >= v.size() || v.at(pos) != quote)
                return false;
            ++pos;
        }
        SkipBlanks();
        if (pos >= v.size() || v.at(pos) != u')' || address.isEmpty())
            return false;
        ++pos;
        if (!AtBoundary())
            return false;
        // The quotes are dropped and the name is written in lower case: "URL( 'a.png' )" becomes
        // "url(a.png)".
        Put(u"url("_s + address.toString() + u')');
        return true;
    }

    // Points into the caller's text.
    QStringView v;
    NumberKind kind;
    // The next character not yet read; a token method leaves it just behind what it accepted.
    qsizetype pos = 0;
    // True between a function's "(" and its ")". One flag is enough because functions cannot nest.
    bool functionOpen = false;
    QString out;
};

// Splits `text` at `separator` outside quotes and parentheses.
std::vector<QStringView> SplitTopLevel(QStringView text, QChar separator)
{
    // The parts are views into `text`, which must outlive them. An unclosed quote or parenthesis
    // hides later separators, leaving the rest as one part.
    std::vector<QStringView> parts;
    QChar quote;
    int depth = 0;
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            // Held at zero so that a stray ')' does not keep later separators from counting.
            depth = std::max(0, depth - 1);
        } else if (c == separator && depth == 0) {
            parts.push_back(text.sliced(from, i - from));
            from = i + 1;
        }
    }
    // The last part is added even when empty: "a;b;" gives "a", "b" and "". Callers skip the empty
    // one.
    parts.push_back(text.sliced(from));
    return parts;
}

// Declarations with entities and comments already resolved.
QString WriteDeclarations(QStringView css)
{
    QString out;
    for (const QStringView declaration : SplitTopLevel(css, u';')) {
        // The first colon ends the property name; later ones, as in "url(data:...)", belong to the
        // value.
        const qsizetype colon = declaration.indexOf(u':');
        if (colon < 0)
            continue;
        const QString property = declaration.first(colon).trimmed().toString().toLower();
        if (!IsKnownProperty(property))
            continue;
        // A refused value costs only its own declaration. The others keep their order, so a later
        // duplicate still comes after an earlier one: "COLOR: red; position: fixed" becomes
        // "color:red".
        const std::optional<QString> value =
            CValueWriter(declaration.sliced(colon + 1), KindOf(property)).Write();
        if (!value)
            continue;
        if (!out.isEmpty())
            out += u';';
        out += property + u':' + *value;
    }
    return out;
}

// A simple selector: an element name and/or classes and ids, nothing else.
bool IsSimpleSelector(QStringView selector)
{
    if (selector.isEmpty())
        return false;
    qsizetype pos = 0;
    // A leading '-' or '_' is not taken as an element name; it then fails the '.' or '#' test
    // below.
    if (IsNameStart(selector.front()) && selector.front() != u'-' && selector.front() != u'_') {
        while (pos < selector.size() && IsNameChar(selector.at(pos)))
            ++pos;
    }
    while (pos < selector.size()) {
        // Every further piece must begin with '.' or '#', so "p.note#top" passes while "p b",
        // "p>b", "a:hover" and "*" do not.
        const QChar c = selector.at(pos++);
        if (c != u'.' && c != u'#')
            return false;
        if (pos >= selector.size() || !IsNameStart(selector.at(pos)))
            return false;
        while (pos < selector.size() && IsNameChar(selector.at(pos)))
            ++pos;
    }
    return true;
}

} // namespace

QString BoundedDeclarations(QStringView css)
{
    // References are decoded first, so that a comment opened by "&#47;*" is recognised too. The
    // result holds no double quote, '&' or '<' and can stand in a double-quoted attribute as it
    // is.
    return WriteDeclarations(WithoutComments(DecodeEntities(css)));
}

// `selectorsLeft` is lowered for each selector kept, and the caller passes the same counter for
// every sheet of a document, so the limit covers them together. At zero or below the result is
// empty.
QString BoundedStyleSheet(QStringView css, int& selectorsLeft)
{
    const QString text = WithoutComments(DecodeEntities(css));
    QString out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0)
            break;
        // The block runs to its matching brace; a block holding braces (an at-rule's) is dropped
        // whole.
        int depth = 1;
        qsizetype close = open + 1;
        bool nested = false;
        for (; close < text.size() && depth > 0; ++close) {
            if (text.at(close) == u'{')
                ++depth, nested = true;
            else if (text.at(close) == u'}')
                --depth;
        }
        const QStringView prelude = QStringView(text).sliced(pos, open - pos).trimmed();
        // close is one past the '}', so two is taken off for the braces: in "p{a:b}" open is 1,
        // close is 6 and the block has 3 characters. For an unclosed "p{" the difference is -1,
        // hence the max; that block is dropped below.
        const QStringView block =
            QStringView(text).sliced(open + 1, std::max<qsizetype>(close - open - 2, 0));
        // Moved on before any continue, so a dropped rule is stepped over and the loop always
        // advances.
        pos = close;
        // An at-rule without a block ("@import ...;") ends at its semicolon.
        const qsizetype atRule = prelude.lastIndexOf(u';');
        // In "@import x; p" only "p" is left as the selector of the block.
        const QStringView selectors = atRule >= 0 ? prelude.sliced(atRule + 1).trimmed() : prelude;
        // An '@' still present here means the block belongs to the at-rule itself, as in "@page
        // {...}".
        if (nested || depth > 0 || selectors.contains(u'@'))
            continue;
        QString kept;
        for (const QStringView part : SplitTopLevel(selectors, u',')) {
            const QStringView selector = part.trimmed();
            // Selectors are dropped one by one: "p, a:hover, .x" keeps "p,.x". Once the count is
            // used up, the remaining ones are left out.
            if (selectorsLeft <= 0 || !IsSimpleSelector(selector))
                continue;
            // Counted even when the block turns out to have no declaration worth keeping.
            --selectorsLeft;
            if (!kept.isEmpty())
                kept += u',';
            kept += selector;
        }
        const QString declarations = WriteDeclarations(block);
        if (!kept.isEmpty() && !declarations.isEmpty())
            out += kept + u'{' + declarations + u'}';
    }
    return out;
}

bool IsLengthAttribute(QStringView key)
{
    // Compared exactly, so the key must already be in lower case.
    return key == u"width" || key == u"height" || key == u"border" || key == u"cellspacing" ||
           key == u"cellpadding";
}

std::optional<QString> BoundedLengthAttribute(const QString& value)
{
    // The value is still undecoded, and a reference could spell a digit, so the number measured
    // here would not be the one shown. Without a result the caller leaves the attribute out.
    if (value.contains(u'&'))
        return std::nullopt;
    // Read as Qt reads these attributes: a number (QString::toDouble), or one followed by '%'.
    bool ok = false;
    // Unlike Number() above, this accepts exponents: "1e9" is a number and gets clamped.
    double number = value.toDouble(&ok);
    bool percent = false;
    if (!ok) {
        const QStringView trimmed = QStringView(value).trimmed();
        if (!trimmed.endsWith(u'%'))
            return value; // not a length: Qt ignores it too
        number = trimmed.chopped(1).toDouble(&ok);
        if (!ok)
            return value;
        percent = true;
    }
    if (!std::isfinite(number))
        return std::nullopt;
    const double limit = StyleBounds::kMaxLengthPx;
    // The original text is returned, so an ordinary width such as "50%" is passed on exactly as
    // written.
    if (std::abs(number) <= limit)
        return value;
    // Percentages share the pixel limit, and the sign and '%' are put back around it.
    return (number < 0 ? u"-"_s : QString()) + QString::number(int(limit)) +
           (percent ? u"%"_s : QString());
}

} // namespace vt
