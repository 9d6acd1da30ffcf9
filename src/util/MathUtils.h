#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/Random.h"

namespace kindwater {

class MathUtils {
public:
    // A uniform pick; an empty list gives a default T.
    template <class T>
    static T RandomInList(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(kw::Random::Range(0, static_cast<int>(list.size())))];
    }
};

}  // namespace kindwater
