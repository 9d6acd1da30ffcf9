#pragma once
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace kw {

// A mainland resident identity number as the real-name step checks it: 17 digits and a check
// character (a digit or X) computed by ISO 7064 MOD 11-2, with the holder's birth date at
// characters 7 to 14. Only the form is checked; no registry is asked.
class ResidentId {
public:
    enum class Fault { None, Form, BirthDate, CheckCharacter };

    struct Result {
        Fault fault = Fault::None;
        DateTime birth;  // midnight of the birth date when the number is sound
        bool Ok() const { return fault == Fault::None; }
    };

    // A birth date after today or before 1900 is no real birth date. A lower-case x is read as X.
    static Result Check(const std::string& number, const DateTime& today);
    // The check character of the first 17 digits ('0'..'9' or 'X'); 0 when they are not 17 digits.
    static char CheckCharacter(const std::string& first17);
};

}  // namespace kw
