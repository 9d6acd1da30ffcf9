#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// One word of the sensitive-word filter.
class SensitiveCfg final : public CfgRow<SensitiveCfg> {
public:
    static constexpr std::string_view TypeName = "SensitiveCfg";
    static constexpr bool HasKey = true;

    std::string Value;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&SensitiveCfg::ID>("ID"), Field<&SensitiveCfg::Value>("Value")};
    }
};

}  // namespace kindwater
