#pragma once
#include "tools/artgen/Atlas.h"

namespace artgen {

// The looping tracks Audio/Music/temple, river and night, synthesized and levelled to the
// music loudness.
void BuildMusic(FileSet& files);

}  // namespace artgen
