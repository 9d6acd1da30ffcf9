/*
 * Checks how placement passes down a parent chain, how children are ordered and found by path, and
 * how anchors, pivot and size become a rect. Each test builds a small tree of objects, sets local
 * values on it and compares the world or local results with numbers worked out by hand. The rect
 * cases come from a table that runs one shared test body, with a fresh parent and child for each
 * row.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

class TransformTest : public kwtest::EngineTest {};

void ExpectNear(kw::Vec3 a, kw::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(TransformTest, WorldFromParentTranslationRotationScale) {
    auto* p = kw::GameObject::Create("P");
    p->transform()->SetLocalPosition({10, 0, 0});
    p->transform()->SetLocalRotation(kw::Quat::Euler(0, 0, 90));
    p->transform()->SetLocalScale({2, 2, 2});
    auto* c = kw::GameObject::Create("C", p->transform());
    c->transform()->SetLocalPosition({1, 0, 0});
    // The child offset is scaled, then turned, then moved: (1,0,0) becomes (2,0,0), then (0,2,0),
    // then (10,2,0).
    ExpectNear(c->transform()->position(), {10, 2, 0});
    c->transform()->SetPosition({0, 0, 0});
    // The inverse runs backwards: the world origin is (-10,0,0) from the parent, (0,10,0) once the
    // 90 degrees are undone, and (0,5,0) after dividing by the scale of 2.
    ExpectNear(c->transform()->localPosition(), {0, 5, 0});
    ExpectNear(c->transform()->InverseTransformPoint(c->transform()->TransformPoint({3, 4, 5})), {3, 4, 5});
}

TEST_F(TransformTest, SetParentKeepsWorldPlacementOrLocalValues) {
    auto* p = kw::GameObject::Create("P");
    p->transform()->SetLocalPosition({5, 5, 0});
    p->transform()->SetLocalScale({2, 2, 1});
    auto* a = kw::GameObject::Create("A");
    a->transform()->SetLocalPosition({1, 1, 0});
    // Keeping the world placement makes the local values absorb the parent's, so a scale of 1
    // becomes 1/2 under a parent scaled by 2.
    a->transform()->SetParent(p->transform(), true);
    ExpectNear(a->transform()->position(), {1, 1, 0});
    ExpectNear(a->transform()->localScale(), {0.5f, 0.5f, 1});
    auto* b = kw::GameObject::Create("B");
    b->transform()->SetLocalPosition({1, 1, 0});
    b->transform()->SetParent(p->transform(), false);
    ExpectNear(b->transform()->localPosition(), {1, 1, 0});
    ExpectNear(b->transform()->position(), {7, 7, 0});
}

TEST_F(TransformTest, SiblingOrderFindAndCycleRefusal) {
    auto* p = kw::GameObject::Create("P");
    auto* a = kw::GameObject::Create("a", p->transform());
    auto* b = kw::GameObject::Create("b", p->transform());
    auto* c = kw::GameObject::Create("c", b->transform());
    EXPECT_EQ(b->transform()->GetSiblingIndex(), 1);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(p->transform()->GetChild(0), b->transform());
    // Moving b to the front gave b, a; this gives a, b, so b is already last when it is moved
    // there.
    a->transform()->SetSiblingIndex(0);
    b->transform()->SetAsLastSibling();
    EXPECT_EQ(p->transform()->GetChild(1), b->transform());
    EXPECT_EQ(p->transform()->Find("b/c"), c->transform());
    EXPECT_EQ(p->transform()->Find("b/x"), nullptr);
    // c is a grandchild of p, so this would close a loop. The call is refused with an error and p
    // stays a root.
    p->transform()->SetParent(c->transform());
    EXPECT_EQ(p->transform()->parent(), nullptr);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "descendant"));
}

struct RectCase {
    const char* name;
    kw::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    kw::Rect expectRect;   // in the child's local space
    kw::Vec3 expectLocal;  // local position in the parent (whose rect is 200×100, pivot centre)
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public TransformTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, AnchorsPivotAndSize) {
    const auto& k = GetParam();
    auto* parent = kw::GameObject::Create("Parent", nullptr, kw::TransformKind::Rect);
    auto* pr = parent->transform()->AsRect();
    pr->SetSizeDelta({200, 100});
    auto* child = kw::GameObject::Create("Child", parent->transform(), kw::TransformKind::Rect);
    auto* r = child->transform()->AsRect();
    // Size is the anchor span times the parent size plus sizeDelta, and the rect starts at minus
    // pivot times size. For "stretch inset" that is 200 - 20 = 180 wide, starting at -90. For
    // "bottom-left" the anchor sits at (-100,-50), and adding (10,5) puts the pivot at (-90,-45).
    r->SetAnchorMin(k.anchorMin);
    r->SetAnchorMax(k.anchorMax);
    r->SetPivot(k.pivot);
    r->SetAnchoredPosition(k.anchoredPosition);
    r->SetSizeDelta(k.sizeDelta);
    EXPECT_EQ(r->rect(), k.expectRect) << k.name;
    ExpectNear(r->localPosition(), k.expectLocal);
    // Writing back the same local position must convert to the same anchored position.
    r->SetLocalPosition(r->localPosition());
    EXPECT_NEAR(r->anchoredPosition().x, k.anchoredPosition.x, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        RectCase{"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {-20, -10, 40, 20}, {0, 0, 0}},
        RectCase{"stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {-100, -50, 200, 100}, {0, 0, 0}},
        RectCase{"stretch inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-90, -45, 180, 90}, {0, 0, 0}},
        RectCase{"bottom-left", {0, 0}, {0, 0}, {0, 0}, {10, 5}, {30, 30}, {0, 0, 30, 30}, {-90, -45, 0}},
        RectCase{"top-right pivot", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {30, 30}, {-30, -30, 30, 30}, {95, 45, 0}},
        RectCase{"top stretch", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {-100, -40, 200, 40}, {0, 50, 0}}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Test names take only letters, digits and underscores, so "top-right pivot" becomes
        // "top_right_pivot".
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST_F(TransformTest, WorldCornersFollowParentPlacement) {
    auto* parent = kw::GameObject::Create("Parent", nullptr, kw::TransformKind::Rect);
    parent->transform()->SetLocalPosition({100, 100, 0});
    auto* r = parent->transform()->AsRect();
    r->SetSizeDelta({20, 10});
    r->SetPivot({0, 0});
    // Corners run bottom-left, top-left, top-right, bottom-right. With the pivot at (0,0) the
    // first one is the object's own position.
    auto c = r->GetWorldCorners();
    ExpectNear(c[0], {100, 100, 0});
    ExpectNear(c[1], {100, 110, 0});
    ExpectNear(c[2], {120, 110, 0});
    ExpectNear(c[3], {120, 100, 0});
}

}  // namespace
