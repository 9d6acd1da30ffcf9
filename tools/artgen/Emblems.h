#pragma once
#include <string>

#include "tools/artgen/Atlas.h"
#include "tools/artgen/Palette.h"

namespace artgen {

// The tone of a buff's emblem, from its BuffCfg row: rose for harm (a negative value), gold for a
// blessing on every release, jade for one on a creature or a place.
Tone BuffTone(int type, float value);

// svg with the gold tone's three colours (as #RRGGBB, either case) swapped for the tone's.
std::string InTone(std::string svg, Tone tone);

// The atlas "Buffs": every BuffCfg row's sign (assets/Art/Buffs/<id>.svg) on a medallion
// (medallion.svg, or medallion_harm.svg for harm), both recoloured to the row's tone.
void BuildBuffAtlas(const std::string& assetsDir, FileSet& files);

}  // namespace artgen
