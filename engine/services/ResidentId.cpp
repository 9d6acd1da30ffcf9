/*
 * Validates an 18-character identity number in three stages: form, birth date, then check
 * character. Check stops at the first stage that fails, so a number with several faults reports
 * the earliest, and birth is filled in only on success. The digit test has to come first because
 * the later stages convert characters without checking them.
 */
#include "engine/services/ResidentId.h"

namespace kw {
namespace {

bool AllDigits(const std::string& s, size_t from, size_t count) {
    if (s.size() < from + count) return false;
    for (size_t i = from; i < from + count; ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

// The caller must already know that the range holds digits; nothing is checked here.
int Digits(const std::string& s, size_t from, size_t count) {
    int v = 0;
    for (size_t i = from; i < from + count; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

}  // namespace

char ResidentId::CheckCharacter(const std::string& first17) {
    if (first17.size() < 17 || !AllDigits(first17, 0, 17)) return 0;
    // Weight of position i is 2^(17-i) mod 11; the check value makes the weighted sum 1 mod 11.
    int sum = 0, weight = 1;
    int weights[17];
    for (int i = 16; i >= 0; --i) {
        // Doubling from the right gives 2, 4, 8, 5 and so on for positions 16, 15, 14, 13, ending
        // at 7 for position 0.
        weight = (weight * 2) % 11;
        weights[i] = weight;
    }
    for (int i = 0; i < 17; ++i) sum += (first17[i] - '0') * weights[i];
    // A remainder of 0 gives 12 % 11 = 1, a remainder of 1 gives 0, and a remainder of 2 gives 10,
    // which is written X.
    const int check = (12 - sum % 11) % 11;
    return check == 10 ? 'X' : char('0' + check);
}

ResidentId::Result ResidentId::Check(const std::string& number, const DateTime& today) {
    Result r;
    if (number.size() != 18 || !AllDigits(number, 0, 17) || number[0] == '0') {
        r.fault = Fault::Form;
        return r;
    }
    char last = number[17];
    if (last == 'x') last = 'X';
    if (!(last == 'X' || (last >= '0' && last <= '9'))) {
        r.fault = Fault::Form;
        return r;
    }
    DateTime birth;
    birth.year = Digits(number, 6, 4);
    birth.month = Digits(number, 10, 2);
    birth.day = Digits(number, 12, 2);
    // Drops the time of day, so the comparison is between dates and a birth date of today is
    // accepted.
    const DateTime day{today.year, today.month, today.day};
    if (birth.year < 1900 || !birth.IsValid() || birth > day) {
        r.fault = Fault::BirthDate;
        return r;
    }
    if (CheckCharacter(number.substr(0, 17)) != last) {
        r.fault = Fault::CheckCharacter;
        return r;
    }
    r.birth = birth;
    return r;
}

}  // namespace kw
