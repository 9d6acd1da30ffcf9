#pragma once
#include "tools/artgen/Atlas.h"

namespace artgen {

// The game's desktop icon: a lotus opening on a jade pond, at every size the hicolor theme
// asks of an application, keyed "hicolor/<n>x<n>/apps/kindwater.png".
void BuildAppIcons(FileSet& files);

}  // namespace artgen
