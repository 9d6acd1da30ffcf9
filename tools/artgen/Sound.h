#pragma once
#include <string>
#include <vector>

#include "tools/artgen/Atlas.h"

namespace artgen {

// Mono 16-bit PCM WAV bytes of samples in [-1, 1] (clamped).
std::string EncodeWav(const std::vector<float>& samples, int rate);

// The effects under Audio/UI/, all synthesized.
void BuildSounds(FileSet& files);

}  // namespace artgen
