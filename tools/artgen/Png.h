#pragma once
#include <string>

#include "tools/artgen/Image.h"

namespace artgen {

// Encodes an image as an 8-bit RGBA PNG. zlib at a fixed level makes the bytes the same on
// every build.
std::string EncodePng(const Image& image);

}  // namespace artgen
