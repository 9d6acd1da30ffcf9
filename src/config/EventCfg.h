#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/config/CfgRow.h"

namespace kindwater {

// What a chest opening yields. Type 1 power, 3 items drawn from Items, 4 a buff drawn from Items.
class EventCfg final : public CfgRow<EventCfg> {
public:
    static constexpr std::string_view TypeName = "EventCfg";
    static constexpr bool HasKey = true;

    int32_t Right = 0;
    int32_t Type = 0;
    float Value = 0.0f;
    std::string Desc;
    std::vector<std::string> Items;

    // The columns, in field order.
    static constexpr auto Fields() {
        return std::array{Field<&EventCfg::ID>("ID"), Field<&EventCfg::Right>("Right"),
                          Field<&EventCfg::Type>("Type"), Field<&EventCfg::Value>("Value"),
                          Field<&EventCfg::Desc>("Desc"), Field<&EventCfg::Items>("Items")};
    }
};

}  // namespace kindwater
