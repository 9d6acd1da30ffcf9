#pragma once
#include "engine/assets/Font.h"
#include "engine/data/AssetRef.h"
#include "engine/ui/Text.h"

namespace kw {

// The text-mesh label: a text whose face comes from a font asset.
class TextLabel : public Text {
public:
    AssetRef<Font> fontAsset;

protected:
    const std::string& fontName() const override { return fontAsset.empty() ? font : fontAsset.path(); }
};

}  // namespace kw
