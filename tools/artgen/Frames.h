#pragma once
#include "tools/artgen/Atlas.h"

namespace artgen {

// The atlas "UI": nine-slice panels, buttons, bars, slots, the modal dim and the tutorial frame.
void BuildUiAtlas(FileSet& files);
// The atlas "Res": the star ranks starGold, starGreen and starPink, and a water drop.
void BuildStarAtlas(FileSet& files);

}  // namespace artgen
