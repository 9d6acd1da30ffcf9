#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A creature in the bag; Merit holds one value per map, by the map's Index.
class ItemCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "ItemCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 8> Columns = {"ID", "Type", "Species", "Icon", "Name", "Desc", "Merit", "Cost"};

    int32_t Type = 0;
    std::string Species;
    std::string Icon;
    std::string Name;
    std::string Desc;
    std::vector<int32_t> Merit;
    int32_t Cost = 0;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
