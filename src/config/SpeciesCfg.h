#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A species; only its ID matters to the game, as named by items and buffs.
class SpeciesCfg final : public CfgRow<SpeciesCfg> {
public:
    static constexpr std::string_view TypeName = "SpeciesCfg";
    static constexpr bool HasKey = true;

    std::string Name;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&SpeciesCfg::ID>("ID"), Field<&SpeciesCfg::Name>("Name")};
    }
};

}  // namespace kindwater
