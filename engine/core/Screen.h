#pragma once
#include <functional>

namespace kw {

struct Resolution {
    int width = 0, height = 0, refreshRate = 60;
};

// The drawable size in pixels, set by the backend.
class Screen {
public:
    static int width();
    static int height();
    static Resolution currentResolution();
    static float dpi();
    static void SetSize(int width, int height, float dpi = 96.f);

    // Full screen and the window's size, carried out by a backend with a window (the others
    // only keep the wish). The size listener hears the size the player gives the window.
    static bool fullScreen();
    static void SetFullScreen(bool on);
    static void SetWindowSize(int width, int height);
    struct WindowHooks {
        std::function<void(bool)> fullScreen;
        std::function<void(int, int)> resize;
    };
    static void SetWindowHooks(WindowHooks hooks);
    static void SetWindowSizeListener(std::function<void(int, int)> listener);
    // Called by the backend when the player resized the window.
    static void ReportWindowSize(int width, int height);
};

}  // namespace kw
