/*
 * Pins down how raw text fields become typed values. InitField converts one field and
 * InitShortArray splits a comma list inside one field, while InitDefaultArray, InitUserField and
 * InitUserArray read a span of neighbouring fields whose start and end are both inclusive. Text
 * that is not a valid number gives zero and no error, whereas a span that is blank or does not fit
 * gives no value or a null pointer.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseUserType.h"
#include "src/config/ResourceInitUtil.h"

namespace kindwater {
namespace {

TEST(ResourceInitUtil, IntegerFields) {
    struct Case {
        std::string_view text;
        int32_t expected;
    };
    // Blanks, tabs and a CR around the number are dropped, and what remains must be an integer in
    // full: "12abc" gives 0, not 12. One past the largest value, 2147483648, also gives 0 and
    // neither wraps nor clamps.
    const Case cases[] = {
        {"42", 42},         {" 12 ", 12},         {"-50", -50},         {"+7", 7},
        {"", 0},            {"abc", 0},           {"12abc", 0},         {"1 2", 0},
        {"3\r", 3},         {"\t9\t", 9},         {"2147483647", 2147483647},
        {"2147483648", 0},  {"-2147483648", INT32_MIN}, {"99999999999999999999", 0},
        {"- 5", 0},         {"1.5", 0},
    };
    for (const auto& c : cases) {
        // No case expects -1, so a call that left the value untouched would fail.
        int32_t value = -1;
        ResourceInitUtil::InitField(c.text, value);
        EXPECT_EQ(value, c.expected) << "text: '" << c.text << "'";
    }
}

TEST(ResourceInitUtil, ShortIntegerFieldsStayInTheirRange) {
    struct Case {
        std::string_view text;
        int16_t expected;
    };
    // The range is that of the target type: "32768" fits an int but gives 0 here, where a plain
    // narrowing cast would give -32768.
    const Case cases[] = {{"32767", 32767}, {"32768", 0}, {"-32768", -32768}, {"-32769", 0}, {" 8 ", 8}, {"x", 0}};
    for (const auto& c : cases) {
        int16_t value = -1;
        ResourceInitUtil::InitField(c.text, value);
        EXPECT_EQ(value, c.expected) << "text: '" << c.text << "'";
    }
}

TEST(ResourceInitUtil, FloatFields) {
    struct Case {
        std::string_view text;
        float expected;
    };
    // The decimal separator is a point, and "1,5" is refused as a whole, not cut to 1. "inf" and
    // "nan", which strtof accepts, also give 0.
    const Case cases[] = {{"20", 20.0f}, {"-1", -1.0f}, {" 0.25 ", 0.25f}, {"1e2", 100.0f}, {"-2.5E-1", -0.25f},
                          {".5", 0.5f},  {"+3", 3.0f},  {"", 0.0f},        {"abc", 0.0f}, {"1,5", 0.0f},
                          {"inf", 0.0f}, {"nan", 0.0f}, {"4\r", 4.0f}};
    for (const auto& c : cases) {
        float value = -7.0f;
        ResourceInitUtil::InitField(c.text, value);
        EXPECT_FLOAT_EQ(value, c.expected) << "text: '" << c.text << "'";
    }
}

TEST(ResourceInitUtil, BoolAndStringFields) {
    struct Case {
        std::string_view text;
        bool expected;
    };
    // Only empty text and exactly "0" are false. Nothing is trimmed and no word is parsed, so " ",
    // "00" and even "false" are true.
    const Case cases[] = {{"", false}, {"0", false}, {"1", true}, {"false", true}, {" ", true}, {"00", true}};
    for (const auto& c : cases) {
        // Starting from the opposite of the expected result proves that the field was written.
        bool value = !c.expected;
        ResourceInitUtil::InitField(c.text, value);
        EXPECT_EQ(value, c.expected) << "text: '" << c.text << "'";
    }
    std::string text = "old";
    // Strings are taken over unchanged, including the blank and the CR that a number field would
    // drop.
    ResourceInitUtil::InitField(" keeps spaces\r", text);
    EXPECT_EQ(text, " keeps spaces\r");
}

TEST(ResourceInitUtil, ShortArrays) {
    // The old element shows that empty text clears the list and does not leave it alone.
    std::vector<int32_t> ints{99};
    ResourceInitUtil::InitShortArray("", ints);
    EXPECT_TRUE(ints.empty());
    ResourceInitUtil::InitShortArray(" ", ints);
    EXPECT_TRUE(ints.empty());
    ResourceInitUtil::InitShortArray("5", ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{5}));
    // An empty element holds its place as 0, so the elements after it keep their index.
    ResourceInitUtil::InitShortArray("1,,2", ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{1, 0, 2}));
    // "x" is not a number and the trailing comma opens one more empty element, so the list ends in
    // two zeros.
    ResourceInitUtil::InitShortArray("-3, 4,x,", ints);
    EXPECT_EQ(ints, (std::vector<int32_t>{-3, 4, 0, 0}));

    std::vector<std::string> strings;
    ResourceInitUtil::InitShortArray("a,,b", strings);
    EXPECT_EQ(strings, (std::vector<std::string>{"a", "", "b"}));

    std::vector<float> floats;
    ResourceInitUtil::InitShortArray("0.5,2", floats);
    EXPECT_EQ(floats, (std::vector<float>{0.5f, 2.0f}));

    std::vector<bool> bools;
    // Each element follows the rule for single bool fields: "false" is not "0" and so reads true,
    // and the empty element after the last comma reads false.
    ResourceInitUtil::InitShortArray("0,1,false,", bools);
    EXPECT_EQ(bools, (std::vector<bool>{false, true, true, false}));
}

TEST(ResourceInitUtil, DefaultArrayDropsTrailingEmptyFields) {
    const std::array<std::string_view, 5> row{"a", "1", "2", "", ""};
    // Fields 1 to 4 are "1", "2", "" and "". The two empty ones at the end are dropped and not
    // turned into zeros.
    auto ints = ResourceInitUtil::InitDefaultArray<int32_t>(row, 1, 4);
    ASSERT_TRUE(ints.has_value());
    EXPECT_EQ(*ints, (std::vector<int32_t>{1, 2}));

    const std::array<std::string_view, 3> blank{"a", "", ""};
    // With only empty fields in the span the result has no value, so a caller must test it before
    // reading; it does not get an empty list.
    EXPECT_FALSE(ResourceInitUtil::InitDefaultArray<int32_t>(blank, 1, 2).has_value());
    // start at or past the end of the row
    EXPECT_FALSE(ResourceInitUtil::InitDefaultArray<int32_t>(row, 5, 6).has_value());
    // an end past the row is read as the last field; inner empty fields are kept
    const std::array<std::string_view, 4> gaps{"id", "x", "", "y"};
    // The row ends at index 3, so 1 to 9 is read as 1 to 3.
    auto strings = ResourceInitUtil::InitDefaultArray<std::string>(gaps, 1, 9);
    ASSERT_TRUE(strings.has_value());
    EXPECT_EQ(*strings, (std::vector<std::string>{"x", "", "y"}));
}

// Takes its members from the first and last field of the span. Init indexes the row unchecked, so
// it relies on its caller to pass a start and end inside the row.
struct Pair final : BaseUserType {
    int32_t a = 0;
    int32_t b = 0;
    void Init(std::span<const std::string_view> data, int start, int end) override {
        ResourceInitUtil::InitField(data[start], a);
        ResourceInitUtil::InitField(data[end], b);
    }
};

TEST(ResourceInitUtil, UserFieldsNeedAnExactNonBlankSpan) {
    const std::array<std::string_view, 5> row{"id", "1", "2", " ", ""};
    // The last argument is the number of fields the type needs, and the span must cover exactly
    // that many: 1 to 2 is two fields.
    auto pair = ResourceInitUtil::InitUserField<Pair>(row, 1, 2, 2);
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(pair->a, 1);
    EXPECT_EQ(pair->b, 2);

    EXPECT_EQ(ResourceInitUtil::InitUserField<Pair>(row, 3, 4, 2), nullptr);  // all blank
    EXPECT_EQ(ResourceInitUtil::InitUserField<Pair>(row, 1, 2, 3), nullptr);  // wrong length
    EXPECT_EQ(ResourceInitUtil::InitUserField<Pair>(row, 2, 1, 2), nullptr);  // reversed
    EXPECT_EQ(ResourceInitUtil::InitUserField<Pair>(row, 4, 5, 2), nullptr);  // past the row
    // The span -1 to 0 has the right length, so it is the negative start that must be refused.
    EXPECT_EQ(ResourceInitUtil::InitUserField<Pair>(row, -1, 0, 2), nullptr);
}

TEST(ResourceInitUtil, UserArraysKeepTheNonBlankGroups) {
    const std::array<std::string_view, 7> row{"id", "1", "2", "", "", "5", "6"};
    // Fields 1 to 6 form the groups {1, 2}, {blank, blank} and {5, 6}. The blank one is left out,
    // so an index in the result is not a group number: entry 1 is the third group.
    auto pairs = ResourceInitUtil::InitUserArray<Pair>(row, 1, 6, 2);
    ASSERT_TRUE(pairs.has_value());
    ASSERT_EQ(pairs->size(), 2u);
    EXPECT_EQ((*pairs)[0]->a, 1);
    EXPECT_EQ((*pairs)[1]->b, 6);

    EXPECT_FALSE(ResourceInitUtil::InitUserArray<Pair>(row, 1, 5, 2).has_value());  // 5 fields, groups of 2
    // A group size of 0 cannot divide the span, so it gives no value.
    EXPECT_FALSE(ResourceInitUtil::InitUserArray<Pair>(row, 1, 6, 0).has_value());
    EXPECT_FALSE(ResourceInitUtil::InitUserArray<Pair>(row, 3, 4, 2).has_value());  // only blank
    EXPECT_FALSE(ResourceInitUtil::InitUserArray<Pair>(row, 1, 7, 1).has_value());  // end past the row
}

}  // namespace
}  // namespace kindwater
