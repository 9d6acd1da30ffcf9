#pragma once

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
};

}  // namespace kw
