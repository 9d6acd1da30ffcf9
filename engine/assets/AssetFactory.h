#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/Asset.h"

namespace kw {

class GameObject;

// Turns the bytes of an asset file into an asset, whatever it was read from (the built-in
// folder or a bundle). Malformed files give nothing and a logged error naming the file.
class AssetFactory {
public:
    // Reads a file that sits beside the asset file (an atlas's image), by its name.
    using CompanionReader = std::function<std::optional<std::string>(const std::string& fileName)>;

    // fileName is the asset file's own name ("MainUI.json"); assetPath the path it is loaded as.
    static std::unique_ptr<Asset> Create(const std::string& fileName, const std::string& assetPath,
                                         std::string bytes, const CompanionReader& companions);

    // Installs the built-in folder as the resolver of asset references (kw::AssetResolver)
    // unless another one (the game's resource manager) is installed already.
    static void InstallDefaultResolver();

    // The image file an atlas document names; empty when the document names none.
    static std::string AtlasImageOf(const std::string& atlasJson);
};

}  // namespace kw
