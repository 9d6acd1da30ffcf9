/*
 * Searches a JSON tree for a value beyond a depth limit, keeping the values still to be visited,
 * with their depths and paths, on a heap-allocated stack.
 */
#include "app/tool/JsonDepth.h"

#include <vector>

namespace kindwater::tool {
namespace {
// A JSON pointer uses / between keys and ~ to escape, so the key a/b~c becomes a~1b~0c.
std::string Escaped(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}
}  // namespace

std::optional<std::string> TooDeepAt(const nlohmann::json& document, int limit) {
    struct Visit {
        const nlohmann::json* value;
        int depth;
        std::string pointer;
    };
    // The root has depth 0: with limit 1, [[5]] gives /0/0, as the 5 lies at depth 2.
    std::vector<Visit> stack{{&document, 0, ""}};
    while (!stack.empty()) {
        Visit at = std::move(stack.back());
        stack.pop_back();
        if (at.depth > limit) return at.pointer.empty() ? "/" : at.pointer;
        if (at.value->is_object()) {
            for (auto it = at.value->begin(); it != at.value->end(); ++it)
                stack.push_back({&*it, at.depth + 1, at.pointer + "/" + Escaped(it.key())});
        } else if (at.value->is_array()) {
            for (std::size_t i = 0; i < at.value->size(); ++i)
                stack.push_back({&(*at.value)[i], at.depth + 1, at.pointer + "/" + std::to_string(i)});
        }
    }
    return std::nullopt;
}

}  // namespace kindwater::tool
