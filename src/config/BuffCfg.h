#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A timed blessing or omen. Type 0 every release, 1 a species (Target), 2 a map (Target).
class BuffCfg final : public CfgRow<BuffCfg> {
public:
    static constexpr std::string_view TypeName = "BuffCfg";
    static constexpr bool HasKey = true;

    std::string Name;
    std::string Desc;
    std::string Desc2;
    int32_t Type = 0;
    int32_t Time = 0;
    std::string Target;
    float Value = 0.0f;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&BuffCfg::ID>("ID"), Field<&BuffCfg::Name>("Name"), Field<&BuffCfg::Desc>("Desc"),
                          Field<&BuffCfg::Desc2>("Desc2"), Field<&BuffCfg::Type>("Type"),
                          Field<&BuffCfg::Time>("Time"), Field<&BuffCfg::Target>("Target"),
                          Field<&BuffCfg::Value>("Value")};
    }
};

}  // namespace kindwater
