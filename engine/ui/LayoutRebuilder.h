#pragma once

namespace kw {

class RectTransform;

// Runs layout groups and size fitters. Before a frame is drawn, the trees where something
// changed are laid out (a size, anchors, a text or sprite, the child list, an activation, a
// component); a tree where nothing changed keeps its layout.
class LayoutRebuilder {
public:
    // Lays out rect's subtree now (groups and fitters at rect and below), for code that reads
    // sizes right after changing content.
    static void ForceRebuildLayoutImmediate(RectTransform* rect);
    // For changes layout cannot see by itself (a public field set directly): rect's tree is
    // laid out again before the next frame.
    static void MarkLayoutForRebuild(RectTransform* rect);
    // Everything is laid out again at the next pass (the text measurer changed).
    static void MarkAllForRebuild();
    // Lays out the trees marked since the last pass, each once, top-most first.
    static void RebuildDirty();
    // Every enabled group and fitter, top-most first.
    static void RebuildAll();

    // What an object asks for along axis (0 width, 1 height), from its layout element,
    // group and graphics.
    static float GetMinSize(RectTransform* rect, int axis);
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
};

}  // namespace kw
