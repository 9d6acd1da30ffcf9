#include "engine/core/Screen.h"

namespace kw {
namespace {
int g_width = 1080, g_height = 1920;
float g_dpi = 96.f;
}  // namespace

int Screen::width() { return g_width; }
int Screen::height() { return g_height; }
Resolution Screen::currentResolution() { return {g_width, g_height, 60}; }
float Screen::dpi() { return g_dpi; }
void Screen::SetSize(int width, int height, float dpi) {
    g_width = width;
    g_height = height;
    g_dpi = dpi;
}

}  // namespace kw
