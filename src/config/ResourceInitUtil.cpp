/*
 * Turns table text into typed fields and explains number text that does not read. InitField and
 * Problem go through the same integer and float parsers, so a number that Problem reports is one
 * that InitField stores as zero. Numbers are trimmed before parsing, while strings and bools are
 * taken exactly as written.
 */
#include "src/config/ResourceInitUtil.h"

#include <charconv>
#include <limits>

namespace kindwater {

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Optional sign and decimal digits, nothing else; false on overflow of the 64-bit range.
bool ParseInteger(std::string_view text, int64_t& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !IsDigit(text.front())) return false;
    uint64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The end check refuses trailing text: "12a" and "1.5" both stop early and fail instead of
    // reading as 12 and 1.
    if (error != std::errc() || end != text.data() + text.size()) return false;
    // Both signs share the limit 9223372036854775807, so the cast and the negation below cannot
    // overflow.
    if (magnitude > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    out = negative ? -static_cast<int64_t>(magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

// A value outside Int gives 0, not a wrapped number: "70000" as int16_t yields 0 where a plain
// cast would give 4464.
template <class Int>
Int ParseRanged(std::string_view text) {
    int64_t value = 0;
    if (!ParseInteger(text, value)) return 0;
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max()) return 0;
    return static_cast<Int>(value);
}

// Optional sign, then a plain decimal number; false (out untouched) otherwise.
bool ParseFloat(std::string_view text, float& out) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars would also take "inf" and "nan"; a table holds plain numbers only.
    if (text.empty() || !(IsDigit(text.front()) || text.front() == '.')) return false;
    float value = 0.0f;
    // The general format takes fixed and exponent forms, so "1e3" reads as 1000.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (error != std::errc() || end != text.data() + text.size()) return false;
    out = negative ? -value : value;
    return true;
}

// Makes the same tests as ParseRanged but returns the reason. Blank text counts as not a whole
// number, and the message quotes the text untrimmed.
template <class Int>
std::string RangedProblem(std::string_view text) {
    int64_t value = 0;
    if (!ParseInteger(text, value)) return "'" + std::string(text) + "' is not a whole number";
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        return "'" + std::string(text) + "' is outside " + std::to_string(std::numeric_limits<Int>::min()) + " to " +
               std::to_string(std::numeric_limits<Int>::max());
    return {};
}

}  // namespace

std::string ResourceInitUtil::Problem(std::string_view text, const int32_t*) { return RangedProblem<int32_t>(text); }

std::string ResourceInitUtil::Problem(std::string_view text, const int16_t*) { return RangedProblem<int16_t>(text); }

std::string ResourceInitUtil::Problem(std::string_view text, const float*) {
    float value = 0;
    if (!ParseFloat(text, value)) return "'" + std::string(text) + "' is not a number";
    return {};
}

bool ResourceInitUtil::IsBlank(std::string_view text) { return Trim(text).empty(); }

void ResourceInitUtil::InitField(std::string_view text, int32_t& out) { out = ParseRanged<int32_t>(text); }

void ResourceInitUtil::InitField(std::string_view text, int16_t& out) { out = ParseRanged<int16_t>(text); }

void ResourceInitUtil::InitField(std::string_view text, float& out) {
    // Zeroed first because ParseFloat leaves out untouched when it fails.
    out = 0.0f;
    ParseFloat(text, out);
}

void ResourceInitUtil::InitField(std::string_view text, std::string& out) { out.assign(text); }

// Compared without trimming: only empty text and exactly "0" are false, so "00" and " 0" are true.
void ResourceInitUtil::InitField(std::string_view text, bool& out) { out = !(text.empty() || text == "0"); }

}  // namespace kindwater
