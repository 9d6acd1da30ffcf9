#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A merit title. Rows with a negative threshold form the chain below the base title "凡人".
class LevelCfg final : public CfgRow<LevelCfg> {
public:
    static constexpr std::string_view TypeName = "LevelCfg";
    static constexpr bool HasKey = true;

    std::string Name;
    std::string Desc;
    int32_t Merits = 0;
    int32_t Power = 0;
    int32_t Max = 0;
    int32_t Level = 0;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&LevelCfg::ID>("ID"), Field<&LevelCfg::Name>("Name"), Field<&LevelCfg::Desc>("Desc"),
                          Field<&LevelCfg::Merits>("Merits"), Field<&LevelCfg::Power>("Power"),
                          Field<&LevelCfg::Max>("Max"), Field<&LevelCfg::Level>("Level")};
    }
};

}  // namespace kindwater
