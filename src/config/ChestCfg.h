#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A chest of the main window. Its ID is its Level in decimal, because opening looks it up by level.
class ChestCfg final : public CfgRow<ChestCfg> {
public:
    static constexpr std::string_view TypeName = "ChestCfg";
    static constexpr bool HasKey = true;

    int32_t Level = 0;
    std::vector<int32_t> Cost;
    int32_t Power = 0;
    std::vector<std::string> Events;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&ChestCfg::ID>("ID"), Field<&ChestCfg::Level>("Level"),
                          Field<&ChestCfg::Cost>("Cost"), Field<&ChestCfg::Power>("Power"),
                          Field<&ChestCfg::Events>("Events")};
    }
};

}  // namespace kindwater
