#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"

namespace kindwater::fuzz {

inline std::string_view Text(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The game logs every input it refuses; a fuzzer would print millions of lines.
inline void Quiet() {
    static const bool done = [] {
        kw::Log::ClearSinks();
        return true;
    }();
    (void)done;
}

}  // namespace kindwater::fuzz
