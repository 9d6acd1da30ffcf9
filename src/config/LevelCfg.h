#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A merit title. Rows with a negative threshold form the chain below the base title "凡人".
class LevelCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "LevelCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 7> Columns = {"ID", "Name", "Desc", "Merits", "Power", "Max", "Level"};

    std::string Name;
    std::string Desc;
    int32_t Merits = 0;
    int32_t Power = 0;
    int32_t Max = 0;
    int32_t Level = 0;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
