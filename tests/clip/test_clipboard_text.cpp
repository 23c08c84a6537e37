// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Vantorel developers
#include "clip/ClipboardText.h"

#include "data/Text.h"
#include "platform/System.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using namespace Qt::StringLiterals;

TEST(ClipboardText, EmptyTextIsRefusedAndLeavesTheClipboardAsItWas)
{
    CClipboardText clip;
    ASSERT_TRUE(clip.SetText(u"earlier"_s));
    EXPECT_FALSE(clip.SetText(QString()));
    EXPECT_EQ(clip.GetText(), u"earlier"_s);
    EXPECT_EQ(clipboard::GetNarrowText(), "earlier");

    clip.Empty();
    EXPECT_FALSE(clip.SetText(QString()));
    EXPECT_TRUE(clip.GetText().isEmpty());
    EXPECT_TRUE(clipboard::GetNarrowText().isEmpty());
}

TEST(ClipboardText, SetTextReplacesBothFormatsAndEmptyClearsThem)
{
    CClipboardText clip;
    ASSERT_TRUE(clip.SetText(u"first text"_s));
    ASSERT_TRUE(clip.SetText(u"second"_s));
    EXPECT_EQ(clip.GetText(), u"second"_s);
    EXPECT_EQ(clipboard::GetNarrowText(), "second");
    clip.Empty();
    EXPECT_TRUE(clip.GetText().isEmpty());
    EXPECT_TRUE(clipboard::GetNarrowText().isEmpty());
}

// Texts as the screens hold them: data-file text is widened into decomposed form (letter +
// combining mark); typed or composed text arrives precomposed. Both must reach the 8-bit format as
// the Windows-1252 bytes of the composed letters, and come back unchanged as Unicode text.
TEST(ClipboardText, AccentedTextRoundTripsThroughBothFormats)
{
    struct Case
    {
        QString text;
        QByteArray windows1252;
    };
    const Case cases[] = {
        {u"C\u00F4te d'Ivoire"_s, "C\xF4te d'Ivoire"},
        {Widen("S\xE3o Tom\xE9 and Pr\xEDncipe"), "S\xE3o Tom\xE9 and Pr\xEDncipe"},
        {Widen("Cura\xE7\x61o \x96 \x93\x43\x61pital\x94\xA0\x80"),
         "Cura\xE7\x61o \x96 \x93\x43\x61pital\x94\xA0\x80"},
        // Letters the code page lacks: the Unicode text keeps them, the 8-bit text cannot.
        {u"\u0395\u03BB\u03BB\u03AC\u03B4\u03B1 x"_s, "?????? x"},
    };
    CClipboardText clip;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_TRUE(clip.SetText(c.text));
        EXPECT_EQ(clip.GetText(), c.text);
        EXPECT_EQ(clipboard::GetNarrowText(), c.windows1252);
        EXPECT_EQ(CClipboardText::ToNarrow(c.text), c.windows1252);
    }
    const std::optional<QByteArray> narrow = CClipboardText::ToNarrow(u"ab\u00E9"_s);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->size(), 3);
    EXPECT_EQ(narrow->constData()[3], '\0'); // zero-terminated
    EXPECT_FALSE(CClipboardText::ToNarrow(QString()));
}

} // namespace
} // namespace vt
