#include <gtest/gtest.h>

#include "engine/ui/Letterbox.h"

namespace {

struct FitCase {
    int w, h;
    kw::Rect expected;
};

TEST(Letterbox, FitsThePortraitCanvasCentred) {
    const FitCase cases[] = {
        {540, 960, {0, 0, 540, 960}},        // exactly the canvas shape
        {1080, 1920, {0, 0, 1080, 1920}},    // high-DPI drawable of the default window
        {1920, 1080, {656, 0, 608, 1080}},   // landscape monitor: bars left and right
        {540, 1200, {0, 120, 540, 960}},     // taller than the canvas: bars top and bottom
        {541, 960, {0, 0, 540, 960}},        // one spare column goes to the right
        {0, 960, {0, 0, 0, 0}},              // minimised
    };
    for (const auto& c : cases) {
        const kw::Rect r = kw::Letterbox::Fit(c.w, c.h);
        EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.width << "x"
                                 << r.height;
    }
}

TEST(Letterbox, PointerMappingIsBottomLeftInsideTheBox) {
    const kw::Rect box = kw::Letterbox::Fit(1920, 1080);  // x 656, width 608, full height
    struct P {
        kw::Vec2 drawable, screen;
    };
    const P points[] = {
        {{656, 1080}, {0, 0}},       // bottom-left corner of the canvas
        {{1264, 0}, {608, 1080}},    // top-right
        {{960, 540}, {304, 540}},    // centre
        {{600, 1080}, {-56, 0}},     // on the left bar: outside, left of the canvas
    };
    for (const auto& p : points) {
        EXPECT_EQ(kw::Letterbox::ToScreen(box, p.drawable), p.screen);
        EXPECT_EQ(kw::Letterbox::ToDrawable(box, p.screen), p.drawable);
    }
}

}  // namespace
