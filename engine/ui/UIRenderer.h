#pragma once
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/DrawList.h"

namespace kw {

class Camera;
class Canvas;
class Graphic;

// A graphic under a screen point.
struct GraphicHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // the graphic's nearest canvas
    Camera* camera = nullptr;   // its root canvas's event camera (nullptr for overlays)
    int sortingOrder = 0;       // the canvas's effective order
    int depth = 0;              // drawing order: later draws over earlier
    Vec2 localPosition;         // the point in the graphic's rect space
    Canvas* sortingCanvas = nullptr;  // the canvas whose order it draws at
};

// Walks every canvas: draws them into a draw list, and answers what lies under a point. The
// walk is kept and reused until a transform, the hierarchy, an activation or a component
// changes (Transform::treeRevision), so queries between frames cost no walk.
class UIRenderer {
public:
    // Lays out and fills out with this frame's UI, in drawing order. Reuses out's storage.
    static void BuildDrawList(DrawList& out);
    // Every active raycast target under the screen point whose groups let raycasts through
    // and whose masks do not clip it there, nearest first (higher sorting order first, then
    // later drawing order). Reuses out's storage.
    static void RaycastAll(Vec2 screen, std::vector<GraphicHit>& out);
    // The same query by the event system's rules (Raycaster): only graphics on rect
    // transforms, and the point tested against the laid-out rect before the graphic is asked.
    static void RaycastRects(Vec2 screen, std::vector<GraphicHit>& out);
    // Fits the root canvases to the screen and runs pending layout.
    static void PrepareCanvases();

    // A text slot at the end of out's texts; during a build it reuses last frame's strings.
    static DrawText& NextText(DrawList& out, uint32_t& index);
};

}  // namespace kw
