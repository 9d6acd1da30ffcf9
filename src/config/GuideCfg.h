#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// A tutorial step; the ID is the step number in decimal.
class GuideCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "GuideCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 4> Columns = {"ID", "Desc", "Next", "GbName"};

    std::string Desc;
    std::string Next;
    std::string GbName;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
