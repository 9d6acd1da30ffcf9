#pragma once
#include <string>

#include "tools/artgen/Image.h"

namespace artgen {

// Pictures drawn by hand as SVG under the source assets/Art/ folder, rasterized by librsvg.
//
// The drawing is fitted into a width × height box keeping its aspect ratio (its viewBox, or its
// width and height when it has none) and centred; what lies outside the box is clear. The result
// is an Image like every other one here: premultiplied float RGBA, row 0 at the top, so it goes
// straight into Atlas::Add or Image::Draw. Draw a source once per size wanted (1x and 2x) rather
// than scaling a raster: edges stay sharp at both.
//
// Throws std::runtime_error naming the file when it cannot be read or parsed. The same file and
// size always give the same pixels (no text, so no fonts are involved: keep SVG text out).
Image RasterizeSvg(const std::string& path, int width, int height);
// The same from SVG text in memory; name is used in errors only.
Image RasterizeSvgText(const std::string& svg, int width, int height, const std::string& name = "svg");

}  // namespace artgen
