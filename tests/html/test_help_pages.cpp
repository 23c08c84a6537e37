// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "data/Text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

// The eighteen help pages as shipped: the bytes the help screen loads, rendered by the same
// rich-text engine as the help pane. The Definitions pages describe the World sample database
// and are read against its source lists.

namespace {

struct HelpPage
{
    int command;
    const char* heading;
    // Sentences every page of this command must carry word for word.
    std::vector<const char*> sentences;
    // Definitions pages: the entry headings, each on a line of its own, in this order.
    std::vector<const char*> entries;
};

const std::vector<HelpPage> kPages = {
    {32813,
     "Bookmarks",
     {"The screen last marked will appear at the top of the list.", "---Mark this---",
      "---Unmark this---", "---Clear All---"},
     {}},
    {32814,
     "History",
     {"You can view a list of the 20 data screens you last accessed during the current session.",
      "Closing the application does not remove History entries"},
     {}},
    {32815, "Copy to Clipboard", {"Copy Selected Word", "Copy Definition"}, {}},
    {32816, "Jump to Home Screen", {}, {}},
    {32817, "Previous screen", {}, {}},
    {32818,
     "Previous / Next country",
     {"The category tree will be in collapsed view by default."},
     {}},
    {32819,
     "Search bar",
     {"The list of countries will scroll to the nearest match as you type."},
     {}},
    {32820, "View subcategories", {}, {}},
    {32821,
     "INTRODUCTION",
     {"68,751,311 (2025 est.) — 22nd of 233", "1st, 2nd, 2nd, 4th"},
     {"SOURCE", "YEARS", "WORLD RANK"}},
    // The subcategories of the Definitions pages follow the database (CategoriesAndPages below).
    {32822, "GEOGRAPHY", {}, {"ENVIRONMENT"}},
    {32823, "PEOPLE", {}, {}},
    {32824, "GOVERNMENT", {}, {}},
    {32825, "ECONOMY", {}, {"ENERGY"}},
    {32826, "COMMUNICATIONS", {}, {}},
    {32827, "TRANSPORTATION", {}, {}},
    {32828, "MILITARY", {}, {}},
    {32829, "TRANSNATIONAL ISSUES", {}, {}},
    {32830,
     "ACRONYMS",
     {"separate geographic entities in the World database"},
     {"ACRONYMS", "ABBREVIATIONS AND UNITS", "DATE OF INFORMATION", "ENTITIES", "GDP METHODOLOGY",
      "GROSS DOMESTIC PRODUCT", "LAND BOUNDARIES", "MONEY FIGURES", "PERSONAL NAMES - Spelling",
      "PERSONAL NAMES - Titles", "TELEPHONE NUMBERS", "TERMINOLOGY", "YEARS"}},
};

void PrintTo(const HelpPage& page, std::ostream* os)
{
    *os << page.command << ".htm";
}

QByteArray ReadPage(int command)
{
    QFile file(QStringLiteral(VT_HELP_DIR "/%1.htm").arg(command));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The text as the pane shows it, one line per paragraph or <br>, blanks collapsed.
QStringList RenderedLines(const QByteArray& bytes)
{
    QTextDocument doc;
    doc.setHtml(vt::Widen(bytes));
    QString text = doc.toRawText();
    text.replace(QChar::LineSeparator, u'\n').replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    QStringList lines;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (QString line : text.split(u'\n')) {
        line = line.replace(blanks, QStringLiteral(" ")).trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines;
}

class HelpPageTest : public ::testing::TestWithParam<HelpPage>
{
};

TEST_P(HelpPageTest, ShippedPageKeepsItsFormHeadingAndWording)
{
    const HelpPage& page = GetParam();
    const QByteArray bytes = ReadPage(page.command);
    ASSERT_FALSE(bytes.isEmpty()) << page.command << ".htm is missing or empty";

    // The pane passes a text that starts with "<html>" through untouched.
    EXPECT_TRUE(bytes.startsWith("<html>"));
    // Windows-1252 leaves five byte values undefined; a NUL would cut the page short.
    for (const char b : bytes)
        EXPECT_FALSE(QByteArrayView("\x81\x8d\x8f\x90\x9d", 5).contains(b) || b == '\0')
            << "byte 0x" << std::hex << int(uchar(b)) << " is not Windows-1252 text";

    // Shown in a local text browser: nothing that fetches, runs or leaves the page.
    const QString html = vt::Widen(bytes).toLower();
    for (const auto* banned :
         {u"<script", u"<img", u"<iframe", u"src=", u"http:", u"https:", u"href="})
        EXPECT_FALSE(html.contains(QStringView(banned)))
            << QStringView(banned).toString().toStdString();

    const QStringList lines = RenderedLines(bytes);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first().toStdString(), page.heading);

    const QString flat = lines.join(u' ');
    for (const char* sentence : page.sentences)
        EXPECT_TRUE(flat.contains(QString::fromUtf8(sentence))) << "missing: " << sentence;

    qsizetype at = 0;
    for (const char* entry : page.entries) {
        const qsizetype found = lines.indexOf(QString::fromUtf8(entry), at);
        EXPECT_GE(found, 0) << "entry missing or out of order: " << entry;
        if (found >= 0)
            at = found + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, HelpPageTest, ::testing::ValuesIn(kPages),
                         [](const ::testing::TestParamInfo<HelpPage>& page) {
                             return std::to_string(page.param.command);
                         });

// Where each category of the World database is defined: the page and the heading its
// subcategories follow.
struct CategorySection
{
    const char* category;
    int command;
    const char* heading;
};

const std::vector<CategorySection> kCategorySections = {
    {"Geography", 32822, "GEOGRAPHY"},
    {"People", 32823, "PEOPLE"},
    {"Environment", 32822, "ENVIRONMENT"},
    {"Government", 32824, "GOVERNMENT"},
    {"Economy", 32825, "ECONOMY"},
    {"Energy", 32825, "ENERGY"},
    {"Communications", 32826, "COMMUNICATIONS"},
    {"Transportation", 32827, "TRANSPORTATION"},
    {"Military", 32828, "MILITARY"},
};

// The lines of a list file of the sample's source folder, comment lines left out.
QStringList SampleListLines(const char* name)
{
    QFile file(QStringLiteral(VT_SAMPLE_DIR "/world/") + QLatin1StringView(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList lines;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

// A Definitions page in page order: each <h3> heading, and the name of each definition (a
// paragraph that opens with a bold name and a line break).
QStringList Outline(const QByteArray& bytes)
{
    static const QRegularExpression mark(QStringLiteral("<h3>(.*?)</h3>|<p><b>(.*?)</b><br>"));
    QStringList outline;
    for (const QRegularExpressionMatch& m : mark.globalMatch(vt::Widen(bytes))) {
        QTextDocument name;
        name.setHtml(m.captured(1).isNull() ? m.captured(2) : m.captured(1));
        outline << name.toPlainText();
    }
    return outline;
}

TEST(DefinitionsPages, DefineEverySubcategoryOfTheDatabaseInItsOrderAndNoOther)
{
    const QStringList lines = SampleListLines("categories.txt");
    ASSERT_FALSE(lines.isEmpty()) << "sample/world/categories.txt is missing";
    std::map<int, QStringList> expected;
    QStringList* section = nullptr;
    for (const QString& line : lines) {
        if (!line.front().isSpace()) {
            const auto at = std::find_if(
                kCategorySections.begin(), kCategorySections.end(),
                [&](const CategorySection& c) { return line == QLatin1StringView(c.category); });
            section = at == kCategorySections.end() ? nullptr : &expected[at->command];
            if (section)
                *section << QString::fromUtf8(at->heading);
            else
                ADD_FAILURE() << "no Definitions page for the category " << line.toStdString();
        } else if (section) {
            *section << line.trimmed();
        }
    }
    for (const auto& [command, outline] : expected) {
        SCOPED_TRACE(command);
        EXPECT_EQ(Outline(ReadPage(command)).join(u'\n').toStdString(),
                  outline.join(u'\n').toStdString());
    }
}

TEST(DefinitionsPages, OthersPageCountsTheCountriesOfTheDatabase)
{
    const qsizetype countries = SampleListLines("countries.txt").size();
    ASSERT_GT(countries, 0) << "sample/world/countries.txt is missing";
    const QString flat = RenderedLines(ReadPage(32830)).join(u' ');
    EXPECT_TRUE(flat.contains(
        QStringLiteral("There are a total of %1 separate geographic entities").arg(countries)))
        << "the Others page does not give " << countries << " entities";
}

} // namespace
