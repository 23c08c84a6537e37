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
     {"BACKGROUND", "SOURCE", "YEARS", "WORLD RANK"}},
    // The database's subcategories on these pages are checked by TreeOutline below; these are
    // the pages' own entries and section headings.
    {32822,
     "GEOGRAPHY",
     {},
     {"LOCATION", "GEOGRAPHIC COORDINATES", "MAP REFERENCES", "AREA", "AREA - Comparative",
      "LAND BOUNDARIES", "COASTLINE", "MARITIME CLAIMS", "CLIMATE", "TERRAIN", "ELEVATION EXTREMES",
      "NATURAL RESOURCES", "LAND USE", "IRRIGATED LAND", "NATURAL HAZARDS", "ENVIRONMENT",
      "ENVIRONMENT - Current Issues", "ENVIRONMENT - International Agreements",
      "GEOGRAPHY - Note"}},
    {32823,
     "PEOPLE",
     {},
     {"POPULATION", "AGE STRUCTURE", "POPULATION GROWTH RATE", "BIRTH RATE", "DEATH RATE",
      "NET MIGRATION RATE", "SEX RATIO", "INFANT MORTALITY RATE", "LIFE EXPECTANCY AT BIRTH",
      "TOTAL FERTILITY RATE", "HIV/AIDS - Adult Prevalence Rate", "HIV/AIDS - Deaths",
      "NATIONALITY", "ETHNIC GROUPS", "RELIGIONS", "LANGUAGES", "LITERACY", "PEOPLE - Note"}},
    {32824,
     "GOVERNMENT",
     {},
     {"COUNTRY NAME", "DEPENDENCY STATUS", "GOVERNMENT TYPE", "CAPITAL", "ADMINISTRATIVE DIVISIONS",
      "DEPENDENT AREAS", "INDEPENDENCE", "NATIONAL HOLIDAY", "CONSTITUTION", "LEGAL SYSTEM",
      "SUFFRAGE", "EXECUTIVE BRANCH", "LEGISLATIVE BRANCH", "JUDICIAL BRANCH",
      "POLITICAL PARTIES AND LEADERS", "POLITICAL PRESSURE GROUPS AND LEADERS",
      "INTERNATIONAL ORGANIZATION PARTICIPATION", "FLAG DESCRIPTION", "GOVERNMENT - Note"}},
    {32825,
     "ECONOMY",
     {},
     {"ECONOMY - Overview",
      "GDP",
      "GDP - Real Growth Rate",
      "GDP - Per Capita",
      "GDP - Composition by Sector",
      "POPULATION BELOW POVERTY LINE",
      "HOUSEHOLD INCOME OR CONSUMPTION BY PERCENTAGE SHARE",
      "DISTRIBUTION OF FAMILY INCOME - Gini Index",
      "LABOR FORCE",
      "LABOR FORCE - By Occupation",
      "UNEMPLOYMENT RATE",
      "BUDGET",
      "INDUSTRIES",
      "INDUSTRIAL PRODUCTION GROWTH RATE",
      "ELECTRICITY - Production",
      "ELECTRICITY - Production by Source",
      "ELECTRICITY - Consumption",
      "ELECTRICITY - Exports",
      "ELECTRICITY - Imports",
      "AGRICULTURE - Products",
      "EXPORTS",
      "EXPORTS - Commodities",
      "EXPORTS - Partners",
      "IMPORTS",
      "IMPORTS - Commodities",
      "IMPORTS - Partners",
      "DEBT - External",
      "ECONOMIC AID - Donor",
      "ECONOMIC AID - Recipient",
      "CURRENCY",
      "CURRENCY CODE",
      "EXCHANGE RATES",
      "FISCAL YEAR",
      "ENERGY"}},
    {32826,
     "COMMUNICATIONS",
     {},
     {"TELEPHONES - Main Lines in Use", "TELEPHONES - Mobile Cellular", "TELEPHONE SYSTEM",
      "RADIO BROADCAST STATIONS", "RADIOS", "TELEVISION BROADCAST STATIONS", "TELEVISIONS",
      "INTERNET COUNTRY CODE", "INTERNET USERS", "COMMUNICATIONS - Note"}},
    {32827,
     "TRANSPORTATION",
     {},
     {"RAILWAYS", "HIGHWAYS", "WATERWAYS", "PIPELINES", "PORTS AND HARBORS", "MERCHANT MARINE",
      "AIRPORTS", "AIRPORTS - with Paved Runways", "AIRPORTS - with Unpaved Runways", "HELIPORTS",
      "TRANSPORTATION - Note"}},
    {32828,
     "MILITARY",
     {},
     {"MILITARY BRANCHES", "MILITARY MANPOWER - Military Age", "MILITARY MANPOWER - Availability",
      "MILITARY MANPOWER - Fit for Military Service",
      "MILITARY MANPOWER - Reaching Military Age Annually",
      "MILITARY EXPENDITURES - Dollar Figures", "MILITARY EXPENDITURES - Percent of GDP",
      "MILITARY - Note"}},
    {32829, "TRANSNATIONAL ISSUES", {}, {"DISPUTES - International", "ILLICIT DRUGS"}},
    {32830,
     "ACRONYMS",
     {"There are a total of 268 separate geographic entities"},
     {"ACRONYMS",
      "ABBREVIATIONS AND UNITS",
      "DATE OF INFORMATION",
      "DIPLOMATIC REPRESENTATION",
      "ENTITIES",
      "GDP METHODOLOGY",
      "GNP",
      "GROSS DOMESTIC PRODUCT",
      "GROSS NATIONAL PRODUCT",
      "GROSS WORLD PRODUCT",
      "GWP",
      "INTERNATIONAL DISPUTES",
      "LAND BOUNDARIES",
      "MONEY FIGURES",
      "PERSONAL NAMES - Capitalization",
      "PERSONAL NAMES - Spelling",
      "PERSONAL NAMES - Titles",
      "TELEPHONE NUMBERS",
      "TERMINOLOGY",
      "YEARS"}},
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

const HelpPage& PageOf(int command)
{
    const auto at = std::find_if(kPages.begin(), kPages.end(),
                                 [&](const HelpPage& page) { return page.command == command; });
    if (at == kPages.end()) {
        ADD_FAILURE() << "no help page " << command;
        return kPages.front();
    }
    return *at;
}

QString PlainText(const QString& html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// The category tree as a Definitions page describes it, in page order: each <h3> heading and
// the subcategory of each definition (a paragraph that opens with a bold name and a line
// break). A definition headed by one of the page's own entries names the subcategory it
// covers in italics right after the break ("<i>Land use</i>: ..."), or covers none and is
// left out; any other definition is headed by the subcategory's name.
QStringList TreeOutline(const HelpPage& page)
{
    static const QRegularExpression mark(
        QStringLiteral("<h3>(.*?)</h3>|<p><b>(.*?)</b><br>\\s*(?:<i>(.*?)</i>:)?"));
    QStringList outline;
    for (const QRegularExpressionMatch& m : mark.globalMatch(vt::Widen(ReadPage(page.command)))) {
        if (!m.captured(1).isNull()) {
            outline << PlainText(m.captured(1));
            continue;
        }
        const QString heading = PlainText(m.captured(2));
        const bool ownEntry =
            std::any_of(page.entries.begin(), page.entries.end(),
                        [&](const char* entry) { return heading == QString::fromUtf8(entry); });
        // A heading that is neither an entry of the page nor a subcategory stays in the
        // outline, where it does not match.
        if (!ownEntry)
            outline << heading;
        if (!m.captured(3).isNull())
            outline << PlainText(m.captured(3));
    }
    return outline;
}

// Definitions pages that describe no category of the database: they may hold only their own
// entries.
const int kPagesWithoutCategory[] = {32829};

TEST(DefinitionsPages, DefineEverySubcategoryOfTheDatabaseInItsOrderAndNoOther)
{
    const QStringList lines = SampleListLines("categories.txt");
    ASSERT_FALSE(lines.isEmpty()) << "sample/world/categories.txt is missing";
    std::map<int, QStringList> expected;
    for (const int command : kPagesWithoutCategory)
        expected[command] << QString::fromUtf8(PageOf(command).heading);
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
        EXPECT_EQ(TreeOutline(PageOf(command)).join(u'\n').toStdString(),
                  outline.join(u'\n').toStdString());
    }
}

TEST(DefinitionsPages, GlossariesFollowTheirEntries)
{
    const struct
    {
        int command;
        const char* entry;
    } glossaries[] = {{32822, "MARITIME CLAIMS"},
                      {32822, "ENVIRONMENT - Current Issues"},
                      {32826, "TELEPHONE SYSTEM"},
                      {32829, "ILLICIT DRUGS"}};
    for (const auto& [command, entry] : glossaries) {
        const QString html = vt::Widen(ReadPage(command));
        const qsizetype at =
            html.indexOf(QStringLiteral("<p><b>%1</b><br>").arg(QString::fromUtf8(entry)));
        ASSERT_GE(at, 0) << command << ": no entry " << entry;
        const QString after = html.mid(html.indexOf(u"</p>", at) + 4).trimmed();
        const QString list = after.left(after.indexOf(u"</ul>"));
        EXPECT_TRUE(after.startsWith(u"<ul>") && list.count(u"<li><b>") >= 5)
            << command << ": " << entry << " is not followed by its glossary";
    }
}

TEST(DefinitionsPages, OthersPageCountsTheCountriesOfTheDatabase)
{
    const qsizetype countries = SampleListLines("countries.txt").size();
    ASSERT_GT(countries, 0) << "sample/world/countries.txt is missing";
    const QString flat = RenderedLines(ReadPage(32830)).join(u' ');
    EXPECT_TRUE(flat.contains(
        QStringLiteral("The World database holds %1 separate geographic entities").arg(countries)))
        << "the Others page does not give " << countries << " entities";
}

} // namespace
