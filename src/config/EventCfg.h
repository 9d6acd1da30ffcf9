#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// What a chest opening yields. Type 1 power, 3 items drawn from Items, 4 a buff drawn from Items.
class EventCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "EventCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 6> Columns = {"ID", "Right", "Type", "Value", "Desc", "Items"};

    int32_t Right = 0;
    int32_t Type = 0;
    float Value = 0.0f;
    std::string Desc;
    std::vector<std::string> Items;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
