#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A place to release creatures; Index picks its element of every item's Merit list.
class MapCfg final : public CfgRow<MapCfg> {
public:
    static constexpr std::string_view TypeName = "MapCfg";
    static constexpr bool HasKey = true;

    int32_t Index = 0;
    std::string Icon;
    std::string Name;
    std::string Map;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&MapCfg::ID>("ID"), Field<&MapCfg::Index>("Index"), Field<&MapCfg::Icon>("Icon"),
                          Field<&MapCfg::Name>("Name"), Field<&MapCfg::Map>("Map")};
    }
};

}  // namespace kindwater
