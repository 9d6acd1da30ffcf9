#pragma once
#include <string>

#include "tools/artgen/Atlas.h"

namespace artgen {

// The atlas "Maps": for every MapCfg row its picture and its icon, as the row names them, drawn
// from assets/Art/Maps/<id>.svg and <id>_icon.svg.
void BuildMapAtlas(const std::string& assetsDir, FileSet& files);

}  // namespace artgen
