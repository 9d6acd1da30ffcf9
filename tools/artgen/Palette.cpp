/*
 * Gives each tone a fixed light, mid and deep colour, fully opaque because Hex gets no alpha here.
 */
#include "tools/artgen/Palette.h"

namespace artgen {

ToneColours ColoursOf(Tone tone) {
    switch (tone) {
        case Tone::Jade: return {Hex(0xD4EEDD), Hex(0x9CCFB4), Hex(0x4F8F77)};
        case Tone::Gold: return {Hex(0xFFF1C4), Hex(0xF5CF73), Hex(0xC48A2C)};
        case Tone::Rose: return {Hex(0xF8DCD3), Hex(0xE7A99B), Hex(0xA8645A)};
        case Tone::Sea: return {Hex(0xDCF0F3), Hex(0x9FCFDB), Hex(0x4A8CA3)};
        case Tone::Ink: return {Hex(0x8A7764), Hex(0x5E4D3C), Hex(0x3A2E22)};
        // Both leave the switch for the paper colours below.
        case Tone::Paper:
        case Tone::None: break;
    }
    return {Hex(0xFFF9EC), Hex(0xF3E3C3), Hex(0xC9A774)};
}

}  // namespace artgen
