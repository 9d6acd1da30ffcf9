#pragma once
#include "tools/artgen/Image.h"

namespace artgen {

// The house colours: warm paper, jade, gold, a muted rose for harm and a calm sea blue.
enum class Tone { None, Paper, Jade, Gold, Rose, Sea, Ink };

struct ToneColours {
    Rgba light, mid, deep;
};

ToneColours ColoursOf(Tone tone);

namespace colour {
inline const Rgba kInk = Hex(0x4A3A2A);
inline const Rgba kShadow = Hex(0x3A2A1A, 0.35f);
}  // namespace colour

}  // namespace artgen
