#pragma once

namespace kw {

class RectTransform;

// Runs layout groups and size fitters. Layout also runs before every drawn frame; this is
// for code that reads sizes right after changing content.
class LayoutRebuilder {
public:
    // Lays out rect's subtree now (groups and fitters at rect and below).
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // Kept for callers that flag a change; the next frame lays out anyway.
    static void MarkLayoutForRebuild(RectTransform*) {}
    // Every enabled group and fitter, top-most first.
    static void RebuildAll();

    // What an object asks for along axis (0 width, 1 height), from its layout element,
    // group and graphics.
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
};

}  // namespace kw
