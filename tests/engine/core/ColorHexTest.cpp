// Colours written in code as "#RRGGBB" must read the same as in templates: a colour that fails to
// read leaves the caller's default white, which is how a price went white on its gold tag.
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Math.h"

namespace {

TEST(ColorHex, ReadsWithOrWithoutTheHashAndRefusesEverythingElse) {
    struct Case {
        std::string_view hex;
        bool ok;
        kw::Color want;
    };
    const Case cases[] = {
        {"8A5A12", true, kw::Color::FromRgba8(0x8A, 0x5A, 0x12)},
        {"#8a5a12", true, kw::Color::FromRgba8(0x8A, 0x5A, 0x12)},
        {"#B5452F80", true, kw::Color::FromRgba8(0xB5, 0x45, 0x2F, 0x80)},
        {"##8A5A12", false, {}},
        {"#8A5A1", false, {}},
        {"8A5A1G", false, {}},
        {"#", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        kw::Color out = kw::Color::Black();
        EXPECT_EQ(kw::Color::FromHex(c.hex, out), c.ok) << c.hex;
        EXPECT_EQ(out, c.ok ? c.want : kw::Color::Black()) << c.hex << ": a refused colour leaves the target alone";
    }
}

}  // namespace
