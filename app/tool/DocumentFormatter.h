#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kw {
class Registry;
}

namespace kindwater::tool {

// Writes templates (one object) and scenes (an array of root objects) in one canonical form,
// so that a change to a window shows as a small diff: object keys in a fixed order, component
// fields in registry order, values equal to a fresh object's left out, short arrays and small
// components on one line. The formatted text always reads to the same tree as the original.
class DocumentFormatter {
public:
    struct Result {
        bool ok = false;
        std::string text;   // the canonical text, when ok
        std::string error;  // why not, when not ok
    };

    explicit DocumentFormatter(kw::Registry& registry);

    Result Format(std::string_view text, const std::string& file) const;

    // Whether a JSON document is a template or a scene at all (other JSON assets, such as
    // animator controllers and settings, are not formatted).
    static bool IsDocument(const nlohmann::json& doc);

    // The tree that text reads to, with every field of every object and component written out
    // and references named by index paths: two texts that build the same tree dump equal.
    // Nothing when the text does not read (the reader logs why).
    std::optional<nlohmann::json> Dump(std::string_view text, const std::string& file) const;

    // Widest line the formatter puts a short array or a small object on.
    static constexpr size_t kLineWidth = 100;

private:
    kw::Registry* m_registry;
};

}  // namespace kindwater::tool
