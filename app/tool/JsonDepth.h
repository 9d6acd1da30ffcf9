#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace kindwater::tool {

// The JSON pointer of the first value nested deeper than limit, found without recursion, so a
// hostile file cannot exhaust the stack of whatever walks it next.
std::optional<std::string> TooDeepAt(const nlohmann::json& document, int limit);

}  // namespace kindwater::tool
