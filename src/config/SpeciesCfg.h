#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A species; only its ID matters to the game, as named by items and buffs.
class SpeciesCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "SpeciesCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 2> Columns = {"ID", "Name"};

    std::string Name;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
