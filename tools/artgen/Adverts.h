#pragma once
#include "tools/artgen/Atlas.h"
#include "tools/artgen/EmojiFont.h"

namespace artgen {

// The atlas "Ads": the pictures of the house adverts (a lotus tea house, a river clean-up day,
// a temple fair), named as Settings/Ads.json names them.
void BuildAdvertAtlas(const EmojiFont& font, FileSet& files);

}  // namespace artgen
