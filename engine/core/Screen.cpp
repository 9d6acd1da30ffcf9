/*
 * Keeps the drawable size, dpi and full screen wish, and carries window requests between the
 * program and a backend. Requests go out through the hooks, and the player's resizes come back
 * through the listener. Neither path changes the stored size: SetSize does that.
 */
#include "engine/core/Screen.h"

namespace kw {
namespace {
int g_width = 1080, g_height = 1920;
float g_dpi = 96.f;
bool g_fullScreen = false;
Screen::WindowHooks& Hooks() {
    static Screen::WindowHooks hooks;
    return hooks;
}
std::function<void(int, int)>& SizeListener() {
    static std::function<void(int, int)> listener;
    return listener;
}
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


bool Screen::fullScreen() { return g_fullScreen; }

void Screen::SetFullScreen(bool on) {
    g_fullScreen = on;
    // The wish is stored above even when no hook is installed, so fullScreen() reports what was
    // asked for.
    if (Hooks().fullScreen) Hooks().fullScreen(on);
}

void Screen::SetWindowSize(int width, int height) {
    // A zero or negative size never reaches the backend.
    if (width <= 0 || height <= 0) return;
    if (Hooks().resize) Hooks().resize(width, height);
}

void Screen::SetWindowHooks(WindowHooks hooks) { Hooks() = std::move(hooks); }
void Screen::SetWindowSizeListener(std::function<void(int, int)> listener) { SizeListener() = std::move(listener); }

void Screen::ReportWindowSize(int width, int height) {
    if (SizeListener()) SizeListener()(width, height);
}

}  // namespace kw
