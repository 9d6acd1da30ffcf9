#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A creature in the bag; Merit holds one value per map, by the map's Index.
class ItemCfg final : public CfgRow<ItemCfg> {
public:
    static constexpr std::string_view TypeName = "ItemCfg";
    static constexpr bool HasKey = true;

    int32_t Type = 0;
    std::string Species;
    std::string Icon;
    std::string Name;
    std::string Desc;
    std::vector<int32_t> Merit;
    int32_t Cost = 0;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&ItemCfg::ID>("ID"), Field<&ItemCfg::Type>("Type"),
                          Field<&ItemCfg::Species>("Species"), Field<&ItemCfg::Icon>("Icon"),
                          Field<&ItemCfg::Name>("Name"), Field<&ItemCfg::Desc>("Desc"),
                          Field<&ItemCfg::Merit>("Merit"), Field<&ItemCfg::Cost>("Cost")};
    }
};

}  // namespace kindwater
