/*
 * Checks how marked-up text turns into a sequence of characters that each carry a colour. Plain
 * joins the characters back into a string, so a test can compare what is shown apart from how it
 * is coloured.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"

namespace {

std::string Plain(const std::vector<kw::RichChar>& chars) {
    std::string s;
    for (const auto& c : chars) kw::RichText::AppendUtf8(s, c.codepoint);
    return s;
}

TEST(RichText, ColourTagsColourTheirCharactersOnly) {
    const kw::Color base{0.2f, 0.2f, 0.2f, 0.5f};
    // Indices count characters, not bytes: the two Chinese characters take 0 and 1, so the plus
    // sign is 2 and the exclamation mark is 4.
    const auto chars = kw::RichText::Parse("功德<color=#B3E0B1>+5</color>!", true, base);
    ASSERT_EQ(Plain(chars), "功德+5!");
    EXPECT_EQ(chars[0].color, base);
    EXPECT_EQ(chars[2].color, (kw::Color{0xB3 / 255.f, 0xE0 / 255.f, 0xB1 / 255.f, 0.5f}));  // the label's fade applies
    EXPECT_EQ(chars[4].color, base);
}

TEST(RichText, NestedAndEightDigitTags) {
    const auto chars = kw::RichText::Parse("<color=#FF0000>a<color=#00FF0080>b</color>c</color>", true, kw::Color::White());
    ASSERT_EQ(Plain(chars), "abc");
    EXPECT_EQ(chars[0].color, (kw::Color{1, 0, 0, 1}));
    EXPECT_EQ(chars[1].color, (kw::Color{0, 1, 0, 128 / 255.f}));
    // Closing the inner tag brings back the outer red, not the base colour, so open colours have
    // to nest.
    EXPECT_EQ(chars[2].color, (kw::Color{1, 0, 0, 1}));
}

TEST(RichText, WhatIsNotATagShowsAsWritten) {
    const struct {
        const char* text;
        bool rich;
        const char* shown;
    } cases[] = {
        {"<color=#GG0000>x</color>", true, "<color=#GG0000>x"},  // bad hex; the stray close is dropped
        {"a < b > c", true, "a < b > c"},
        {"<color=#FF0000", true, "<color=#FF0000"},              // never closed
        {"<color=#FF0000>x</color>", false, "<color=#FF0000>x</color>"},
        {"</color></color>x", true, "x"},                        // more closes than opens
    };
    for (const auto& c : cases) EXPECT_EQ(Plain(kw::RichText::Parse(c.text, c.rich, kw::Color::White())), c.shown) << c.text;
}

TEST(RichText, MalformedUtf8ReadsAsReplacementCharacters) {
    // The literal is split because a hex escape would otherwise swallow the following b. E4 B8
    // opens a three-byte character whose last byte never comes.
    const std::string bad = std::string("a\xE4\xB8") + "b\xFF";
    const auto chars = kw::RichText::Parse(bad, true, kw::Color::White());
    ASSERT_EQ(chars.size(), 5u);  // a, two lone bytes, b, one bad byte
    EXPECT_EQ(chars[0].codepoint, U'a');
    EXPECT_EQ(chars[1].codepoint, U'\uFFFD');
    EXPECT_EQ(chars[4].codepoint, U'\uFFFD');
}

}  // namespace
