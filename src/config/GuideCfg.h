#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// A tutorial step; the ID is the step number in decimal.
class GuideCfg final : public CfgRow<GuideCfg> {
public:
    static constexpr std::string_view TypeName = "GuideCfg";
    static constexpr bool HasKey = true;

    std::string Desc;
    std::string Next;
    std::string GbName;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&GuideCfg::ID>("ID"), Field<&GuideCfg::Desc>("Desc"), Field<&GuideCfg::Next>("Next"),
                          Field<&GuideCfg::GbName>("GbName")};
    }
};

}  // namespace kindwater
