#pragma once
#include <functional>
#include <optional>
#include <string>

namespace kw {

// Where documents (templates, scenes) come from: an asset path such as "Scenes/Start" maps to
// its JSON text. By default the file <resources>/<path>.json; the asset layer may install a
// reader that goes through bundles instead.
class DocumentSource {
public:
    using Reader = std::function<std::optional<std::string>(const std::string& assetPath)>;
    // An empty reader restores the default.
    static void Set(Reader reader);
    static std::optional<std::string> Read(const std::string& assetPath);
    static std::optional<std::string> ReadFromResources(const std::string& assetPath);
    // The name a document goes by in messages: "Scenes/Start.json".
    static std::string DisplayName(const std::string& assetPath) { return assetPath + ".json"; }
};

}  // namespace kw
