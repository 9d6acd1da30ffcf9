#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/BaseResData.h"

namespace kindwater {

// One word of the sensitive-word filter.
class SensitiveCfg final : public BaseResData {
public:
    static constexpr std::string_view TypeName = "SensitiveCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 2> Columns = {"ID", "Value"};

    std::string Value;

    void FillData(std::string_view data) override;
};

}  // namespace kindwater
