#pragma once
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/EmojiFont.h"

namespace artgen {

// The atlas "Maps": for every MapCfg row its icon and its picture, as the row names them.
void BuildMapAtlas(const EmojiFont& font, const std::string& assetsDir, FileSet& files);

}  // namespace artgen
