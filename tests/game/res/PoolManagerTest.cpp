/*
 * Checks pooling of scene objects and of plain C++ objects: what a spawn hands out, what a
 * give-back keeps, and what is destroyed or dropped. The scene-object tests share a fixture with
 * one pool of limit 3 under a new root, and follow objects through Spawn and Recycle by the hook
 * counts on their PoolProbe. A raw pointer cannot show that an object has died, so the tests hold
 * a kw::Ref, which then reads empty, and run a frame where destruction is deferred. Tests that go
 * through PoolManager reset it at both ends, because its instance is shared by the whole process.
 */
#include "src/res/PoolManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/res/ClassPool.h"
#include "src/res/PoolData.h"
#include "src/res/SceneObjectPool.h"
#include "tests/game/res/PoolTestSupport.h"

namespace kindwater {
namespace {

using kw::GameObject;
using kw::LogLevel;
using kwtest::PoolProbe;

constexpr const char* kFly = "System/Slot/FlyItem";
constexpr const char* kNotice = "System/Slot/MessageDefault";

class PoolTest : public kwtest::FrameworkAssetsTest {
protected:
    // The base set-up must come first: it registers PoolProbe and points the resource manager at
    // the fixture templates that Spawn loads.
    void SetUp() override {
        FrameworkAssetsTest::SetUp();
        root = GameObject::Create("Root");
        pool = std::make_unique<SceneObjectPool>("FlyItem", root->transform(), 3);
    }
    static PoolProbe* Probe(GameObject* go) { return go ? go->GetComponent<PoolProbe>() : nullptr; }
    // Idle means both parked under the pool's storage node and switched off; either one alone
    // would not be enough.
    bool Idle(GameObject* go) const {
        return go->transform()->parent() == pool->node.Get() && !go->activeSelf();
    }

    GameObject* root = nullptr;
    std::unique_ptr<SceneObjectPool> pool;
};

TEST_F(PoolTest, StorageNodeSitsUnderTheRoot) {
    ASSERT_TRUE(pool->node);
    EXPECT_EQ(pool->node->gameObject()->name(), "FlyItem");
    EXPECT_EQ(pool->node->parent(), root->transform());
    EXPECT_EQ(pool->limit, 3);
}

TEST_F(PoolTest, SpawnMakesThenReusesTheLastGivenBack) {
    GameObject* a = pool->Spawn(kFly);
    GameObject* b = pool->Spawn(kFly);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "FlyItem(Clone)");
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    ASSERT_TRUE(a->GetComponent<PoolData>());
    EXPECT_EQ(a->GetComponent<PoolData>()->key, kFly);
    EXPECT_EQ(Probe(a)->spawns, 1);

    // Moves the object away from its spawned state, so that the zero position after Recycle proves
    // a reset and not just an untouched transform.
    a->transform()->SetParent(root->transform());
    a->transform()->SetLocalPosition({5, 6, 7});
    EXPECT_TRUE(pool->Recycle(a));
    EXPECT_TRUE(pool->Recycle(b));
    EXPECT_EQ(pool->IdleCount(kFly), 2);
    EXPECT_TRUE(Idle(a) && Idle(b));
    EXPECT_EQ(a->transform()->localPosition().x, 0);
    EXPECT_EQ(Probe(a)->recycles, 1);

    // The idle store is last in, first out: a went in before b, so b comes out first and a second.
    EXPECT_EQ(pool->Spawn(kFly), b);
    EXPECT_EQ(pool->Spawn(kFly), a);
    EXPECT_EQ(Probe(a)->spawns, 2);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->parent(), root->transform()->parent());  // back at the scene root
    EXPECT_EQ(pool->IdleCount(kFly), 0);
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PoolTest, GivingBackBeyondTheLimitDestroys) {
    GameObject* objs[4];
    for (auto*& o : objs) o = pool->Spawn(kFly);
    // Taken while the object is alive; after the frame below, objs[3] dangles and only the Ref can
    // be asked.
    kw::Ref<GameObject> extra(objs[3]);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(pool->Recycle(objs[i]));
    EXPECT_FALSE(pool->Recycle(objs[3]));
    // Reading through the raw pointer still works here because the refused object is destroyed at
    // the end of the frame, not inside Recycle.
    EXPECT_EQ(Probe(objs[3])->recycles, 1);  // told it was given back before it goes
    Frames(1);
    EXPECT_FALSE(extra);
    EXPECT_EQ(pool->IdleCount(kFly), 3);
}

TEST_F(PoolTest, TheNoticePoolKeepsTen) {
    PoolManager::ResetInstance();
    auto* pm = PoolManager::Instance();
    // The call's object expression is evaluated before its argument, so the probe already exists
    // when GetComponent looks it up. Init is a routine and needs the frame below before the pools
    // are there.
    root->AddComponent<PoolProbe>()->StartRoutine(pm->Init(root->GetComponent<PoolProbe>()));
    Frames(1);
    ASSERT_TRUE(pm->MessageTip);
    std::vector<GameObject*> items;
    // Eleven is one more than the limit of 10, so exactly the last give-back is refused.
    for (int i = 0; i < 11; ++i) items.push_back(pm->MessageTip->Spawn(kNotice));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(pm->MessageTip->Recycle(items[i]));
    kw::Ref<GameObject> eleventh(items[10]);
    EXPECT_FALSE(pm->MessageTip->Recycle(items[10]));
    Frames(1);
    EXPECT_FALSE(eleventh);
    PoolManager::ResetInstance();
}

TEST_F(PoolTest, GivingBackTwiceStoresOnce) {
    GameObject* a = pool->Spawn(kFly);
    EXPECT_TRUE(pool->Recycle(a));
    // The second give-back still answers true, since the object is indeed in the pool; it only
    // logs a warning and skips both the store and the OnRecycle hook.
    EXPECT_TRUE(pool->Recycle(a));
    EXPECT_TRUE(log().Contains(LogLevel::Warning, "already idle"));
    EXPECT_EQ(pool->IdleCount(kFly), 1);
    EXPECT_EQ(Probe(a)->recycles, 1);
    // Were it stored twice, these two would be one object handed out twice.
    GameObject* first = pool->Spawn(kFly);
    GameObject* second = pool->Spawn(kFly);
    EXPECT_EQ(first, a);
    EXPECT_NE(second, a);
}

TEST_F(PoolTest, DestroyedObjectsAreNeverStoredNorHandedOut) {
    // Gone at once: the caller's reference reads empty.
    kw::Ref<GameObject> gone(pool->Spawn(kFly));
    GameObject::DestroyImmediate(gone.Get());
    EXPECT_FALSE(pool->Recycle(gone.Get()));

    // Marked for destruction this frame: kept, it would die in the pool at the frame's end.
    GameObject* dying = pool->Spawn(kFly);
    GameObject::Destroy(dying);
    // Destroy only marks the object, so the pointer is still valid and not null; the pool has to
    // notice the mark itself.
    EXPECT_FALSE(pool->Recycle(dying));
    EXPECT_EQ(pool->IdleCount(kFly), 0);

    // Destroyed from outside while idle: the spawn that pops it makes a new one instead.
    GameObject* idle = pool->Spawn(kFly);
    ASSERT_TRUE(pool->Recycle(idle));
    GameObject::DestroyImmediate(idle);
    Frames(1);
    GameObject* fresh = pool->Spawn(kFly);
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_EQ(Probe(fresh)->spawns, 1);
    // Zero shows that the dead entry left the idle store when it was popped, and was not put back
    // or counted.
    EXPECT_EQ(pool->IdleCount(kFly), 0);
}

TEST_F(PoolTest, ObjectsThePoolCannotPlaceAreDestroyed) {
    const struct {
        const char* what;
        std::function<GameObject*()> make;
    } cases[] = {
        {"made by hand, no pool key", [] { return GameObject::Create("Loose"); }},
        {"from a pool with no sub-pool for its path",
         [] {
             // This pool ends when the lambda returns, but the object it spawned is in use and
             // survives it. The object carries a PoolData key for which the fixture's pool has no
             // sub-pool.
             SceneObjectPool other("Other", nullptr, 5);
             return other.Spawn("System/Slot/Plain");
         }},
    };
    for (auto& c : cases) {
        GameObject* go = c.make();
        ASSERT_TRUE(go) << c.what;
        kw::Ref<GameObject> ref(go);
        EXPECT_FALSE(pool->Recycle(go)) << c.what;
        Frames(1);
        EXPECT_FALSE(ref) << c.what;
    }
    EXPECT_FALSE(pool->Recycle(nullptr));
}

TEST_F(PoolTest, LimitsPerPathAndRelease) {
    // A limit set before any spawn stays with its sub-pool.
    pool->SetPoolLimit(kNotice, 1);
    GameObject* n1 = pool->Spawn(kNotice);
    GameObject* n2 = pool->Spawn(kNotice);
    // With the limit of 1 for this path, n1 fills the sub-pool and n2 is refused, although the
    // pool's own limit is 3.
    EXPECT_TRUE(pool->Recycle(n1));
    EXPECT_FALSE(pool->Recycle(n2));

    GameObject* inUse = pool->Spawn(kFly);
    GameObject* idle = pool->Spawn(kFly);
    pool->Recycle(idle);
    kw::Ref<GameObject> idleRef(idle), inUseRef(inUse), n1Ref(n1);
    pool->Release();
    // The sub-pools themselves are dropped, not just their idle objects, and with them any limit
    // set for a single path.
    EXPECT_TRUE(pool->pool.empty());
    Frames(1);
    EXPECT_FALSE(idleRef);
    EXPECT_FALSE(n1Ref);
    ASSERT_TRUE(inUseRef);  // objects in use are left alone...
    EXPECT_FALSE(pool->Recycle(inUse));  // ...and destroyed when given back
    Frames(1);
    EXPECT_FALSE(inUseRef);

    // A path spawned after the release gets the pool's limit again, not the forgotten one.
    GameObject* a = pool->Spawn(kNotice);
    GameObject* b = pool->Spawn(kNotice);
    EXPECT_TRUE(pool->Recycle(a));
    // Under the old limit of 1 this second give-back would be refused; it is accepted because the
    // new sub-pool took the limit of 3.
    EXPECT_TRUE(pool->Recycle(b));
}

TEST_F(PoolTest, AMissingTemplateSpawnsNothing) {
    EXPECT_EQ(pool->Spawn("System/Slot/Nope"), nullptr);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "生成对象为空System/Slot/Nope"));
    EXPECT_EQ(pool->IdleCount("System/Slot/Nope"), 0);
}

TEST_F(PoolTest, InitMakesTheFourPoolsUnderTheHostAFrameLater) {
    PoolManager::ResetInstance();
    auto* pm = PoolManager::Instance();
    auto* host = root->AddComponent<PoolProbe>();
    bool done = false;
    // The lambda takes parameters instead of captures because a coroutine copies its parameters
    // into its frame, while captures would live in the temporary closure, which is gone by the
    // time the routine resumes. The flag is a reference, so done must outlive the routine.
    host->StartRoutine([](PoolManager* m, kw::Component* h, bool& flag) -> kw::Routine {
        co_await m->Init(h);
        flag = true;
    }(pm, host, done));
    // The call has only run up to the first suspension, so the pools are still null.
    EXPECT_FALSE(pm->MessageTip);
    Frames(1);
    EXPECT_TRUE(done);
    const struct {
        // A reference, because a unique_ptr cannot be copied into the table.
        const std::unique_ptr<SceneObjectPool>& pool;
        const char* name;
        int limit;
    } expected[] = {{pm->MessageTip, "MessageTip", 10}, {pm->FlyItem, "FlyItem", 80},
                    {pm->MeritTip, "MeritTip", 80}, {pm->Effect, "Effect", 50}};
    ASSERT_EQ(root->transform()->childCount(), 5);  // the test pool's node, then the four
    for (int i = 0; i < 4; ++i) {
        const auto& e = expected[i];
        ASSERT_TRUE(e.pool) << e.name;
        EXPECT_EQ(e.pool->limit, e.limit) << e.name;
        // Child 0 is the fixture's own pool node, so the manager's pool i sits at i + 1; this also
        // pins the order in which Init creates them.
        EXPECT_EQ(root->transform()->GetChild(i + 1), e.pool->node.Get()) << e.name;
        EXPECT_EQ(e.pool->node->gameObject()->name(), e.name);
    }
    // Nothing is loaded up front, so templates that do not exist yet cannot hold start-up.
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
    PoolManager::ResetInstance();
}

// Has the two hooks as plain members and no IPoolable base, which is enough for ClassPool to call
// them.
struct Counted {
    int spawns = 0, recycles = 0;
    void OnSpawn() { ++spawns; }
    void OnRecycle() { ++recycles; }
};

TEST(ClassPoolTest, ReusesUpToItsMaxAndDropsTheRest) {
    ClassPool<Counted> pool(1);
    auto a = pool.Spawn();
    auto b = pool.Spawn();
    // Recycle takes over the unique_ptr, so the address is kept to recognise the object when it
    // comes back.
    Counted* rawA = a.get();
    EXPECT_EQ(a->spawns, 1);
    EXPECT_TRUE(pool.Recycle(std::move(a)));
    EXPECT_FALSE(pool.Recycle(std::move(b)));  // full: dropped without its hook
    EXPECT_FALSE(pool.Recycle(nullptr));
    auto again = pool.Spawn();
    EXPECT_EQ(again.get(), rawA);
    // The counts carry on from the first use, which shows that the object was reused and not
    // constructed anew.
    EXPECT_EQ(again->spawns, 2);
    EXPECT_EQ(again->recycles, 1);
    pool.Release();
    EXPECT_TRUE(pool.pool.empty());
}

}  // namespace
}  // namespace kindwater
