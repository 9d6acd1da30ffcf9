#pragma once
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/EmojiFont.h"

namespace artgen {

// The atlas "Chests": every ChestCfg row's market stall or vessel, from assets/Art/Chests/<id>.svg.
void BuildChestAtlas(const EmojiFont& font, const std::string& assetsDir, FileSet& files);

}  // namespace artgen
