/*
 * Checks that a raycast reflects a change to the scene at once, using a small scene in which
 * "front" covers "back" on one canvas. A table of named changes drives one parameterized test: it
 * raycasts first so that there is a kept walk to go stale, applies the change, then compares the
 * names hit, topmost first. Separate tests cover a camera's zoom, a click handler that hides its
 * own object, and a change made inside the drawing pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/ui/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Raycaster.h"
#include "engine/ui/UIRenderer.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kwtest {
namespace {

using kw::Vec2;
using Names = std::vector<std::string>;

// Raycasts reuse the last walk over the canvases until the trees change; every change below
// must show in the very next raycast, whether it comes in the same frame or after a drawn one.
class RaycastAfterChangesScene : public UiEventsTest {
protected:
    // Siblings draw in the order they are made, so the baseline answer is front, then back. The
    // group carries both the CanvasGroup and the inline canvas, which lets a change to either one
    // reach front; "away" and "top" start without graphics.
    void SetUp() override {
        UiEventsTest::SetUp();
        back = Box("back", canvasGo, {0, 0}, {400, 400});
        group = Node("group", canvasGo);
        cg = group->AddComponent<kw::CanvasGroup>();
        inlineCanvas = group->AddComponent<kw::Canvas>();
        inlineCanvas->sortingOrder = -1;  // only counts once it sorts on its own
        front = Box("front", group, {0, 0});
        away = kw::GameObject::Create("away", canvasGo->transform(), kw::TransformKind::Rect);
        away->transform()->AsRect()->SetAnchoredPosition({300, 300});
        top = MakeCanvas("top", 5);
    }

public:
    using UiEventsTest::Box;
    using UiEventsTest::canvasGo;

    // Gives names instead of pointers, so answers can be compared after a change has destroyed
    // objects. The expectation does not end the loop, hence the "<dead>" fallback.
    Names HitsAt(Vec2 p) {
        std::vector<kw::RaycastResult> hits;
        kw::Raycaster::RaycastAll(At(p), hits);
        Names names;
        for (auto& h : hits) {
            // A destroyed object would come back as a dead reference, or not at all.
            EXPECT_TRUE(h.gameObject.Get() && h.graphic.Get());
            names.push_back(h.gameObject ? h.gameObject->name() : "<dead>");
        }
        return names;
    }

    kw::GameObject *back = nullptr, *group = nullptr, *front = nullptr, *away = nullptr, *top = nullptr;
    kw::CanvasGroup* cg = nullptr;
    kw::Canvas* inlineCanvas = nullptr;
};

using Scene = RaycastAfterChangesScene;

struct Change {
    const char* name;
    std::function<void(Scene&)> apply;
    Names sameFrame;
    Names nextFrame;  // when it differs: destruction waits for the frame's end
};

// Rows list hits from the top down. In nestedCanvasSortsOnItsOwn the inline canvas starts to count
// with its order of -1, below its parent's 0, so front drops behind back. In reparentAway,
// SetParent with false keeps the local offset, so front lands at away's {300, 300}.
const Change kChanges[] = {
    {"move", [](Scene& s) { s.front->transform()->AsRect()->SetAnchoredPosition({300, 0}); }, {"back"}, {}},
    {"moveAncestor", [](Scene& s) { s.group->transform()->AsRect()->SetAnchoredPosition({0, 300}); }, {"back"}, {}},
    {"scaleToNothing", [](Scene& s) { s.front->transform()->SetLocalScale({0, 0, 1}); }, {"back"}, {}},
    {"reparentAway", [](Scene& s) { s.front->transform()->SetParent(s.away->transform(), false); }, {"back"}, {}},
    {"reparentOnTop", [](Scene& s) { s.back->transform()->SetParent(s.top->transform(), false); },
     {"back", "front"}, {}},
    {"drawFirst", [](Scene& s) { s.group->transform()->SetAsFirstSibling(); }, {"back", "front"}, {}},
    {"deactivate", [](Scene& s) { s.front->SetActive(false); }, {"back"}, {}},
    {"deactivateAncestor", [](Scene& s) { s.group->SetActive(false); }, {"back"}, {}},
    {"destroyNow", [](Scene& s) { kw::GameObject::DestroyImmediate(s.front); }, {"back"}, {}},
    {"destroyAncestorNow", [](Scene& s) { kw::GameObject::DestroyImmediate(s.group); }, {"back"}, {}},
    {"destroy", [](Scene& s) { kw::GameObject::Destroy(s.group); }, {"front", "back"}, {"back"}},
    {"removeGraphic", [](Scene& s) { kw::GameObject::DestroyImmediate(s.front->GetComponent<kw::Image>()); },
     {"back"}, {}},
    {"disableGraphic", [](Scene& s) { s.front->GetComponent<kw::Image>()->SetEnabled(false); }, {"back"}, {}},
    {"notRaycastTarget", [](Scene& s) { s.front->GetComponent<kw::Image>()->raycastTarget = false; }, {"back"}, {}},
    {"groupLetsThrough", [](Scene& s) { s.cg->blocksRaycasts = false; }, {"back"}, {}},
    {"groupRemoved",
     [](Scene& s) {
         // The flag goes off first so that removing the group has something to undo; otherwise
         // front would be hit before and after alike.
         s.cg->blocksRaycasts = false;
         kw::GameObject::DestroyImmediate(s.cg);
     },
     {"front", "back"}, {}},
    {"nestedCanvasSortsOnItsOwn", [](Scene& s) { s.inlineCanvas->overrideSorting = true; }, {"back", "front"}, {}},
    {"newGraphic", [](Scene& s) { s.Box("new", s.canvasGo, {0, 0}); }, {"new", "front", "back"}, {}},
    {"graphicAdded", [](Scene& s) { s.group->AddComponent<kw::Image>(); }, {"front", "group", "back"}, {}},
    {"screenResized", [](Scene&) { kw::Screen::SetSize(2000, 1000); }, {}, {}},
};

// The scene already derives from the test base, so the parameter interface is mixed in alone;
// TestWithParam would bring in testing::Test a second time.
class RaycastAfterChangesTest : public RaycastAfterChangesScene,
                                public testing::WithParamInterface<std::tuple<size_t, bool>> {};

TEST_P(RaycastAfterChangesTest, TheNextRaycastSeesTheChange) {
    const Change& c = kChanges[std::get<0>(GetParam())];
    const bool acrossFrames = std::get<1>(GetParam());
    // Besides checking the baseline, this leaves a walk to be reused; without it the change would
    // meet a first walk that cannot be stale.
    ASSERT_EQ(HitsAt({0, 0}), (Names{"front", "back"}));
    if (acrossFrames) {
        kw::DrawList list;
        kw::UIRenderer::BuildDrawList(list);
        Frames(1);
    }
    c.apply(*this);
    if (acrossFrames) Frames(1);
    // An empty nextFrame means the answer does not differ. The "destroy" row fills it: right after
    // Destroy front is still hit, and after the frame step just back remains.
    const Names& expected = acrossFrames && !c.nextFrame.empty() ? c.nextFrame : c.sameFrame;
    EXPECT_EQ(HitsAt({0, 0}), expected);
    // Asked twice without a change in between, the kept walk answers the same.
    EXPECT_EQ(HitsAt({0, 0}), expected);
}

// Pairs each table index with false and true, so index 0 yields move_SameFrame and
// move_AcrossFrames. Row names end up in test names and must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Changes, RaycastAfterChangesTest,
                         testing::Combine(testing::Range<size_t>(0, std::size(kChanges)), testing::Bool()),
                         [](const auto& info) {
                             return std::string(kChanges[std::get<0>(info.param)].name) +
                                    (std::get<1>(info.param) ? "_AcrossFrames" : "_SameFrame");
                         });

// A camera's fields move a world canvas on the screen without touching any tree.
TEST_F(RaycastAfterChangesScene, AWorldCanvasFollowsItsCamerasZoom) {
    auto* camGo = kw::GameObject::Create("camera");
    camGo->transform()->SetPosition({500, 500, -10});
    auto* cam = camGo->AddComponent<kw::Camera>();
    cam->orthographicSize = 500;  // a pixel per unit
    auto* world = MakeCanvas("world", 1)->GetComponent<kw::Canvas>();
    world->renderMode = kw::RenderMode::WorldSpace;
    world->worldCamera = cam;
    Box("inWorld", world->gameObject(), {0, 300});
    EXPECT_EQ(HitsAt({0, 300}), (Names{"inWorld"}));
    // Half the size doubles the scale to two pixels per unit. The box, 100 units high and centred
    // 300 units up, now spans 500 to 700 pixels up, so 300 misses and 600 hits.
    cam->orthographicSize = 250;
    EXPECT_EQ(HitsAt({0, 300}), Names{});
    EXPECT_EQ(HitsAt({0, 600}), Names{"inWorld"});
}

// Hides its object when clicked: the next press in the same frame must go to what is under.
class HideOnClick : public kw::Component, public kw::IPointerClickHandler {
public:
    void OnPointerClick(kw::PointerEventData&) override { gameObject()->SetActive(false); }
};

TEST_F(RaycastAfterChangesScene, APressAfterAHandlerHidItsTargetGoesToWhatIsUnder) {
    auto* backClicks = back->AddComponent<ClickOnly>();
    front->AddComponent<HideOnClick>();
    Tap({0, 0});
    EXPECT_FALSE(front->activeSelf());
    EXPECT_EQ(backClicks->clicks, 0);
    Tap({0, 0});
    EXPECT_EQ(backClicks->clicks, 1);
}

// Changes the tree and raycasts while it is being drawn.
class ProbingImage : public kw::Image {
public:
    // Runs once, as Populate clears it after the call. Set probe along with it, since calling an
    // empty std::function throws.
    std::function<void()> change;
    std::function<Names()> probe;
    Names seen;
    void Populate(const kw::GraphicContext& ctx, kw::DrawList& out) override {
        kw::Image::Populate(ctx, out);
        if (!change) return;
        change();
        // Without this the second build in the test would add another "new" and spoil the vertex
        // count.
        change = nullptr;
        seen = probe();
    }
};

TEST_F(RaycastAfterChangesScene, ARaycastDuringTheDrawingPassSeesWhatChangedInIt) {
    kw::GameObject* prober = kw::GameObject::Create("prober", canvasGo->transform(), kw::TransformKind::Rect);
    // As first sibling the prober is populated before back and front, so the change comes while
    // those still wait to be drawn.
    prober->transform()->SetAsFirstSibling();
    auto* image = prober->AddComponent<ProbingImage>();
    image->raycastTarget = false;
    image->change = [this] {
        front->transform()->AsRect()->SetAnchoredPosition({300, 0});
        Box("new", canvasGo, {0, 0});
    };
    image->probe = [this] { return HitsAt({0, 0}); };
    ASSERT_EQ(HitsAt({0, 0}), (Names{"front", "back"}));

    kw::DrawList list;
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_EQ(image->seen, (Names{"new", "back"}));
    // The pass draws what it gathered at its start, each graphic once; the new one from the next.
    EXPECT_EQ(list.vertices.size(), 3u * 6);
    kw::UIRenderer::BuildDrawList(list);
    // Six vertices each for the prober, back, the moved front and "new". The list is refilled, not
    // appended to, or this would be 18 + 24 = 42.
    EXPECT_EQ(list.vertices.size(), 4u * 6);
    EXPECT_EQ(HitsAt({0, 0}), (Names{"new", "back"}));
}

}  // namespace
}  // namespace kwtest
