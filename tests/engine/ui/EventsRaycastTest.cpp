/*
 * Checks what a raycast returns for a point and who gets a press there. The first tests build
 * overlapping boxes and compare the hits, topmost first, across canvas order, drawing order,
 * raycast flags and groups. The last ones tap and count clicks, which ties the hit list to event
 * delivery: a group can take an object out of the hits, or leave it there while its button stays
 * silent.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Raycaster.h"
#include "tests/engine/ui/EventsFixture.h"

namespace kwtest {
namespace {

using kw::Vec2;

class RaycastTest : public UiEventsTest {
protected:
    std::vector<std::string> HitsAt(Vec2 p) {
        std::vector<kw::RaycastResult> hits;
        kw::Raycaster::RaycastAll(At(p), hits);
        std::vector<std::string> names;
        for (auto& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
};

TEST_F(RaycastTest, SortingOrderComesFirstThenDrawingOrder) {
    // Made in the opposite order of their sorting, so creation order cannot pass for it.
    kw::GameObject* top = MakeCanvas("top", 5);
    kw::GameObject* bottom = canvasGo;  // order 0
    Box("top.a", top, {0, 0});
    Box("bottom.a", bottom, {0, 0});
    kw::GameObject* parent = Box("bottom.parent", bottom, {0, 0}, {300, 300});
    Box("bottom.child", parent, {0, 0});
    Box("bottom.later", bottom, {0, 0});
    // Although it sits inside bottom, this canvas sorts by its own 9. The expected order is
    // therefore 9, 5, then bottom's tree from last drawn to first, with the child ahead of its
    // parent.
    kw::GameObject* nested = MakeCanvas("nested", 9, bottom->transform());
    Box("nested.a", nested, {0, 0});

    EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"nested.a", "top.a", "bottom.later", "bottom.child",
                                                        "bottom.parent", "bottom.a"}));
    // Outside the small boxes only the large parent is hit.
    EXPECT_EQ(HitsAt({120, 120}), (std::vector<std::string>{"bottom.parent"}));

    // Lowering the nested canvas below the other root puts it behind.
    nested->GetComponent<kw::Canvas>()->sortingOrder = 2;
    // With 2 the nested canvas stands below top's 5 but still above the 0 of the canvas that holds
    // it.
    EXPECT_EQ(HitsAt({0, 0}).front(), "top.a");
    EXPECT_EQ(HitsAt({0, 0})[1], "nested.a");
}

TEST_F(RaycastTest, HitsCarryPositionsAndTheirCanvasOrder) {
    kw::GameObject* box = Box("box", MakeCanvas("c7", 7), {100, -50});
    std::vector<kw::RaycastResult> hits;
    kw::Raycaster::RaycastAll(At({110, -40}), hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].gameObject.Get(), box);
    EXPECT_EQ(hits[0].sortingOrder, 7);
    EXPECT_EQ(hits[0].screenPosition, At({110, -40}));
    // 610 and 460 are the offset 110, -40 from a centre at 500, 500.
    EXPECT_NEAR(hits[0].worldPosition.x, 610, 1e-3);
    EXPECT_NEAR(hits[0].worldPosition.y, 460, 1e-3);
    // The box is 100 units wide around 100, so it spans 50 to 150: 149 is inside, 151 outside.
    EXPECT_TRUE(kw::Raycaster::RectContainsScreenPoint(*box->transform()->AsRect(), At({149, -1})));
    EXPECT_FALSE(kw::Raycaster::RectContainsScreenPoint(*box->transform()->AsRect(), At({151, 0})));
}

TEST_F(RaycastTest, NonTargetsInactiveObjectsAndGroupsThatLetRaycastsThrough) {
    Box("under", canvasGo, {0, 0});
    kw::GameObject* noTarget = Box("noTarget", canvasGo, {0, 0});
    noTarget->GetComponent<kw::Image>()->raycastTarget = false;
    Box("inactive", canvasGo, {0, 0})->SetActive(false);
    kw::GameObject* group = Node("group", canvasGo);
    auto* cg = group->AddComponent<kw::CanvasGroup>();
    Box("grouped", group, {0, 0});
    EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"grouped", "under"}));

    cg->blocksRaycasts = false;
    EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"under"}));

    // A group inside may not let raycasts back in, unless it ignores its parents.
    kw::GameObject* innerGroup = Node("innerGroup", group);
    auto* inner = innerGroup->AddComponent<kw::CanvasGroup>();
    Box("inner", innerGroup, {0, 0});
    EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"under"}));
    // This cuts inner off from the outer group's blocksRaycasts = false, while grouped stays out
    // because no group of its own shields it.
    inner->ignoreParentGroups = true;
    EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"inner", "under"}));
}

TEST_F(RaycastTest, PressesPassThroughGroupsThatDoNotBlockRaycasts) {
    kw::GameObject* under = Box("under", canvasGo, {0, 0});
    auto* underClicks = under->AddComponent<ClickOnly>();
    kw::GameObject* overlay = Box("overlay", canvasGo, {0, 0}, {1000, 1000});
    // Both objects count clicks, so a zero on under shows that the press stopped at overlay, which
    // is drawn later and lies on top.
    auto* overlayClicks = overlay->AddComponent<ClickOnly>();
    Tap({0, 0});
    EXPECT_EQ(overlayClicks->clicks, 1);
    EXPECT_EQ(underClicks->clicks, 0);

    overlay->AddComponent<kw::CanvasGroup>()->blocksRaycasts = false;
    Tap({0, 0});
    EXPECT_EQ(overlayClicks->clicks, 1);
    EXPECT_EQ(underClicks->clicks, 1);
}

TEST_F(RaycastTest, NonInteractableGroupsStillTakeHitsButStopButtons) {
    kw::GameObject* group = Node("group", canvasGo);
    auto* cg = group->AddComponent<kw::CanvasGroup>();
    kw::GameObject* buttonGo = Box("button", group, {0, 0});
    auto* button = buttonGo->AddComponent<kw::Button>();
    int clicks = 0;
    // The listener holds a reference to a local, so the button must not be clicked once this body
    // has ended.
    button->onClick.AddListener([&] { ++clicks; });
    cg->interactable = false;
    Tap({0, 0});
    EXPECT_EQ(clicks, 0);
    // A silenced button is still in the hits, which is why the tap above could not simply miss it.
    EXPECT_EQ(HitsAt({0, 0}), (std::vector<std::string>{"button"}));
    cg->interactable = true;
    Tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kwtest
