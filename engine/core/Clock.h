#pragma once
#include <functional>

#include "engine/core/DateTime.h"

namespace kw {

// The local wall-clock time. Tests and demos replace its source.
class Clock {
public:
    static DateTime Now();
    static void SetSource(std::function<DateTime()> source);
    static void ResetSource();
};

}  // namespace kw
