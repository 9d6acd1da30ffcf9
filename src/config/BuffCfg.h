#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A timed blessing or omen. Type 0 every release, 1 a species (Target), 2 a map (Target).
class BuffCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "BuffCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 8> Columns = {"ID", "Name", "Desc", "Desc2", "Type", "Time", "Target", "Value"};

    std::string Name;
    std::string Desc;
    std::string Desc2;
    int32_t Type = 0;
    int32_t Time = 0;
    std::string Target;
    float Value = 0.0f;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
