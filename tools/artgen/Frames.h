#pragma once
#include <string>

#include "tools/artgen/Atlas.h"

namespace artgen {

// The atlas "UI": nine-slice panels, buttons, bars, slots, the modal dim and the tutorial frame;
// the panels, buttons, slots, rows, bubble and tag from assets/Art/UI/<name>.svg.
void BuildUiAtlas(const std::string& assetsDir, FileSet& files);
// The atlas "Res": the star ranks starGold, starGreen and starPink, and a water drop.
void BuildStarAtlas(FileSet& files);

}  // namespace artgen
