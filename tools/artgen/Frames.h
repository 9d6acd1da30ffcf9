#pragma once
#include "tools/artgen/Atlas.h"

namespace artgen {

// The atlas "UI": nine-slice panels, buttons, bars, slots, the modal dim and the tutorial frame.
void BuildUiAtlas(FileSet& files);

}  // namespace artgen
