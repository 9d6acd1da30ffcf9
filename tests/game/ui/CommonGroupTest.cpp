/*
 * Checks how a CommonGroup hands out row slots under one node and keeps removed ones for reuse.
 * The fixture points the group at the "Slots/Row" template and a fresh rect node. Cases then add
 * and remove slots and compare three views of the result: the group's active slots, its cache and
 * the node's child order. Most expectations rest on one rule: active rows come first among the
 * node's children in the order they were added, cached rows follow them inactive, and the top of
 * the cache is taken first.
 */
#include "src/ui/framework/CommonGroup.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/data/Instantiate.h"
#include "src/res/ResourceManager.h"
#include "tests/game/res/PoolTestSupport.h"

namespace kindwater {
namespace {

using kw::GameObject;
using kw::LogLevel;

// The slot component of the fixture row; a case may act when the row is disabled.
struct RowProbe : kw::Component {
    // Runs from OnDisable, so a case can call back into the group in the middle of a removal. Left
    // empty, disabling has no side effect.
    std::function<void()> onDisable;
    void OnDisable() override {
        if (onDisable) onDisable();
    }
};

// Plays the window component that owns a group. Its Group field is registered by name in SetUp so
// that a template's data can fill in the path and node.
struct GroupHolder : kw::Component {
    CommonGroup Group;
};

class CommonGroupTest : public kwtest::FrameworkAssetsTest {
protected:
    void SetUp() override {
        FrameworkAssetsTest::SetUp();
        kw::Registry::Instance().Component<RowProbe>("RowProbe");
        kw::Registry::Instance().Component<GroupHolder>("GroupHolder").Field("Group", &GroupHolder::Group);
        node = GameObject::Create("Content", nullptr, kw::TransformKind::Rect)->transform();
        group.Path = "Slots/Row";
        group.Node = node;
    }
    // Returns the object rather than the component, so cases can compare identity and active
    // state. Null means the group could make no slot.
    GameObject* Add() {
        RowProbe* row = group.AddSlot<RowProbe>();
        return row ? row->gameObject() : nullptr;
    }
    // Reads the node itself, so cached rows and objects foreign to the group are listed too, in
    // sibling order.
    std::vector<GameObject*> Children() const {
        std::vector<GameObject*> out;
        for (kw::Transform* t : node->children()) out.push_back(t->gameObject());
        return out;
    }
    // Asks the group, not the node, so cached rows are left out. A null slot is kept as a null
    // entry, which makes a comparison fail instead of hiding it.
    std::vector<GameObject*> Active() const {
        std::vector<GameObject*> out;
        for (auto* row : group.Slots<RowProbe>()) out.push_back(row ? row->gameObject() : nullptr);
        return out;
    }

    kw::Transform* node = nullptr;
    CommonGroup group;
};

TEST_F(CommonGroupTest, ASlotIsPlacedActiveAtTheEndOfTheNode) {
    EXPECT_TRUE(group.Slots<RowProbe>().empty());
    GameObject* a = Add();
    ASSERT_TRUE(a);
    EXPECT_EQ(a->name(), "Row(Clone)");
    // Move and scale the row away from the defaults, so that the checks after reuse prove a reset:
    // x returns from 3 to 0 and the scale from 2 to 1.
    a->transform()->SetLocalPosition({3, 4, 5});
    a->transform()->SetLocalScale({2, 2, 2});
    group.RemoveSlot(a);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(Add(), a);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), node);
    EXPECT_EQ(a->transform()->localPosition().x, 0);
    EXPECT_EQ(a->transform()->localScale().x, 1);
    EXPECT_EQ(group.Count(), 1);
    EXPECT_EQ(group.CacheCount(), 0);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(CommonGroupTest, ClearThenAddReusesTheLastSlotAndKeepsCachedOnesBehind) {
    GameObject* a = Add();
    GameObject* b = Add();
    GameObject* c = Add();
    EXPECT_EQ(Active(), (std::vector<GameObject*>{a, b, c}));
    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    EXPECT_EQ(group.CacheCount(), 3);
    for (GameObject* o : {a, b, c}) EXPECT_FALSE(o->activeSelf());

    // The cache works as a stack: c is on top after the clear, so it comes out first, then b, then
    // a.
    EXPECT_EQ(Add(), c);
    EXPECT_EQ(group.Count(), 1);
    EXPECT_EQ(group.CacheCount(), 2);
    // c leads as the only active row, and the two still cached stay behind it.
    EXPECT_EQ(Children(), (std::vector<GameObject*>{c, b, a}));

    // With two cached, the next slot is the top one and stays before the one left.
    GameObject* d = Add();
    EXPECT_EQ(d, b);
    EXPECT_EQ(Children(), (std::vector<GameObject*>{c, b, a}));
    EXPECT_EQ(node->childCount(), 3);  // no new instance while the cache had any
    GameObject* e = Add();
    EXPECT_EQ(e, a);
    GameObject* f = Add();  // the cache is empty now: a new one
    // d and e were b and a again, so four distinct pointers here prove that f is a new row.
    EXPECT_EQ(std::set<GameObject*>({a, b, c, f}).size(), 4u);
    EXPECT_EQ(Active(), (std::vector<GameObject*>{c, b, a, f}));
}

TEST_F(CommonGroupTest, ANewSlotGoesBeforeEveryCachedOne) {
    GameObject* a = Add();
    GameObject* b = Add();
    GameObject* c = Add();
    group.RemoveSlot(b);
    group.RemoveSlot(c);
    EXPECT_EQ(Children(), (std::vector<GameObject*>{a, b, c}));
    GameObject* d = Add();
    EXPECT_EQ(d, c);
    // The reused c has to move in front of b. Left where it was, an active row would sit behind a
    // cached one.
    EXPECT_EQ(Children(), (std::vector<GameObject*>{a, c, b}));
    EXPECT_EQ(Active(), (std::vector<GameObject*>{a, c}));
}

TEST_F(CommonGroupTest, RemoveAtTheFrontOfForty) {
    std::vector<GameObject*> made;
    for (int i = 0; i < 40; ++i) made.push_back(Add());
    // The 39 rows left must keep their order, while the freed one goes both to the top of the
    // cache and to the end of the node's children.
    group.RemoveAt(0);
    EXPECT_EQ(group.Count(), 39);
    EXPECT_EQ(Active(), std::vector<GameObject*>(made.begin() + 1, made.end()));
    ASSERT_EQ(group.CacheCount(), 1);
    EXPECT_EQ(group.CacheList.back().Get(), made[0]);
    EXPECT_EQ(Children().back(), made[0]);
    EXPECT_FALSE(made[0]->activeSelf());
}

TEST_F(CommonGroupTest, RefusalsChangeNothing) {
    GameObject* a = Add();
    GameObject* stranger = GameObject::Create("Stranger", node);
    // A child of the same node that the group did not make, a null and a row already cached must
    // all be turned away. The cache ends at 1, from the first removal of a.
    group.RemoveSlot(stranger);
    group.RemoveSlot(nullptr);
    group.RemoveSlot(a);
    group.RemoveSlot(a);  // already cached
    EXPECT_EQ(group.CacheCount(), 1);
    EXPECT_TRUE(stranger->activeSelf());

    // The only row is cached by now, so the group is empty and index 0 is as far out of range as
    // -1.
    group.RemoveAt(0);
    group.RemoveAt(-1);
    EXPECT_EQ(log().Count(LogLevel::Error), 2);
    EXPECT_EQ(group.CacheCount(), 1);

    // A template that cannot be loaded, with nothing cached to fall back on.
    log().Clear();
    CommonGroup missing;
    missing.Path = "Slots/Nope";
    missing.Node = node;
    EXPECT_EQ(missing.AddSlot<RowProbe>(), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "未找到对象Slots/Nope"));
    EXPECT_EQ(missing.Count(), 0);
}

TEST_F(CommonGroupTest, CachedSlotsDestroyedFromOutsideAreNotReused) {
    GameObject* a = Add();
    GameObject* b = Add();
    group.Clear();
    // This leaves a dead entry on top of the cache, which Add() must pass over to reach a.
    GameObject::DestroyImmediate(b);  // the top of the cache
    EXPECT_EQ(Add(), a);
    // Destroy() is deferred, so a still exists when it is offered to the group. Handing it out
    // again would give a row that vanishes when the frame ends.
    GameObject::Destroy(a);  // dying at the end of this frame
    group.RemoveSlot(a);
    GameObject* fresh = Add();
    ASSERT_TRUE(fresh);
    EXPECT_NE(fresh, a);
    EXPECT_TRUE(fresh->activeSelf());
}

TEST_F(CommonGroupTest, SlotsThatReactToBeingDisabledCannotUpsetAClear) {
    GameObject* a = Add();
    GameObject* b = Add();
    GameObject* c = Add();
    // A slot that, while being cached, removes another (or itself again) from the group.
    a->GetComponent<RowProbe>()->onDisable = [&] { group.RemoveSlot(c); };
    b->GetComponent<RowProbe>()->onDisable = [&] { group.RemoveSlot(b); };
    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    // The nested removals must not cache a row twice or lose one: three rows went in, three are
    // cached, and c is on top.
    ASSERT_EQ(group.CacheCount(), 3);
    EXPECT_EQ(group.CacheList.back().Get(), c);
    for (GameObject* o : {a, b, c}) EXPECT_FALSE(o->activeSelf());
}

TEST_F(CommonGroupTest, AWindowTemplateSetsPathAndNode) {
    // Unlike the fixture's group, nothing here sets Path or Node by hand; both arrive with the
    // template's data.
    GameObject* window = ResourceManager::AllocObjectSync("Slots/Window");
    ASSERT_TRUE(window);
    CommonGroup& g = window->GetComponent<GroupHolder>()->Group;
    EXPECT_EQ(g.Path, "Slots/Row");
    ASSERT_TRUE(g.Node);
    EXPECT_EQ(g.Node->gameObject()->name(), "Content");
    EXPECT_TRUE(g.Node->IsChildOf(window->transform()));
    GameObject* row = g.AddSlot<RowProbe>()->gameObject();
    EXPECT_EQ(row->transform()->parent(), g.Node.Get());

    // A copy of the live window gets its own slots, not the original's.
    GameObject* copy = kw::Instantiate(window);
    CommonGroup& cg = copy->GetComponent<GroupHolder>()->Group;
    ASSERT_EQ(cg.Count(), 1);
    // The row added before the copy is copied along, hence the count of 1. The slot reference has
    // to point into the copy, or removing it there would disable the original window's row.
    EXPECT_NE(cg.ObjList[0].Get(), row);
    EXPECT_TRUE(cg.ObjList[0]->transform()->IsChildOf(copy->transform()));
}

}  // namespace
}  // namespace kindwater
