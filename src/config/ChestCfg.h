#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A chest of the main window. Its ID is its Level in decimal, because opening looks it up by level.
class ChestCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "ChestCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 5> Columns = {"ID", "Level", "Cost", "Power", "Events"};

    int32_t Level = 0;
    std::vector<int32_t> Cost;
    int32_t Power = 0;
    std::vector<std::string> Events;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
