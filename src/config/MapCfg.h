#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A place to release creatures; Index picks its element of every item's Merit list.
class MapCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "MapCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 5> Columns = {"ID", "Index", "Icon", "Name", "Map"};

    int32_t Index = 0;
    std::string Icon;
    std::string Name;
    std::string Map;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
