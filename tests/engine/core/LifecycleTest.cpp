/*
 * Checks the order in which components receive their lifecycle calls, and when destroyed objects
 * and removed hooks really go away. Probe components append a line to a shared event list on each
 * call, and the tests run whole frames and compare the list with the expected sequence. The list
 * is often cleared between steps, so a comparison then covers just the last action. References and
 * hook counts are checked directly, since they leave no events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/support/EngineTest.h"

namespace {

// Shared by all probes, so the order between different objects can be seen too. It outlives a
// single test and is cleared in SetUp.
std::vector<std::string> g_events;

class Probe : public kw::Component {
public:
    explicit Probe(std::string tag = "p") : tag(std::move(tag)) {}
    std::string tag;
    std::function<void()> onUpdate;
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void Start() override { g_events.push_back(tag + ".Start"); }
    // Runs onUpdate once. The callable is moved to a local and the member emptied before the call,
    // so the callback may set a new onUpdate without destroying the function that is running.
    void Update() override {
        g_events.push_back(tag + ".Update");
        if (onUpdate) {
            auto f = std::move(onUpdate);
            onUpdate = nullptr;
            f();
        }
    }
    void LateUpdate() override { g_events.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
};

class LifecycleTest : public kwtest::EngineTest {
protected:
    void SetUp() override {
        // The list is cleared after the base set-up, so events recorded during it would not count.
        EngineTest::SetUp();
        g_events.clear();
    }
};

using Events = std::vector<std::string>;

TEST_F(LifecycleTest, FullOrderOverTwoFramesAndDestroy) {
    auto* go = kw::GameObject::Create("A");
    go->AddComponent<Probe>("a");
    EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable"}));
    Frames(2);
    // Awake and OnEnable came at once from AddComponent, while Start waited for the first frame
    // and does not repeat in the second.
    EXPECT_EQ(g_events, (Events{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                "a.LateUpdate"}));
    g_events.clear();
    kw::GameObject::Destroy(go);
    EXPECT_TRUE(g_events.empty()) << "Destroy waits for the end of the frame";
    Frames(1);
    // The object still gets its full last frame: Update and LateUpdate run before OnDisable and
    // OnDestroy.
    EXPECT_EQ(g_events, (Events{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectMadeDuringUpdateStartsNextFrame) {
    auto* go = kw::GameObject::Create("A");
    auto* a = go->AddComponent<Probe>("a");
    Frames(1);
    g_events.clear();
    a->onUpdate = [] { kw::GameObject::Create("B")->AddComponent<Probe>("b"); };
    Frames(1);
    // b wakes inside a's Update, but is left out of the LateUpdate pass of that same frame.
    EXPECT_EQ(g_events, (Events{"a.Update", "b.Awake", "b.OnEnable", "a.LateUpdate"}));
    g_events.clear();
    Frames(1);
    // Start of b comes before a's Update, so starting is a pass of its own ahead of all updates.
    // Updates then finish for both objects before the first LateUpdate.
    EXPECT_EQ(g_events, (Events{"b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    auto* parent = kw::GameObject::Create("P");
    parent->SetActive(false);
    auto* child = kw::GameObject::Create("C", parent->transform());
    child->AddComponent<Probe>("c");
    // A component added under an inactive parent does not even get Awake, although the child
    // itself was never switched off.
    EXPECT_TRUE(g_events.empty());
    Frames(1);
    EXPECT_TRUE(g_events.empty());
    parent->SetActive(true);
    EXPECT_EQ(g_events, (Events{"c.Awake", "c.OnEnable"}));
    g_events.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_events, (Events{"c.OnDisable"}));
    g_events.clear();
    parent->SetActive(true);
    Frames(1);
    // Awake does not repeat on the second activation. Start comes only now because c was switched
    // off again before a frame had run.
    EXPECT_EQ(g_events, (Events{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsObject) {
    auto* go = kw::GameObject::Create("A");
    auto* p = go->AddComponent<Probe>("a");
    Frames(1);
    g_events.clear();
    p->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(g_events, (Events{"a.OnDisable"}));
    g_events.clear();
    p->SetEnabled(true);
    Frames(1);
    // Enabling again gives OnEnable but no second Start, since a already started in the first
    // frame.
    EXPECT_EQ(g_events, (Events{"a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsEmptyAfterDestroyAtFrameEndAndAfterDestroyImmediate) {
    auto* a = kw::GameObject::Create("A");
    auto* b = kw::GameObject::Create("B");
    // Refs can be tested after their object is gone, unlike the raw pointers a and b, which must
    // not be used once the destruction has happened.
    kw::Ref<kw::GameObject> ra = a, rb = b;
    kw::Ref<Probe> rp = b->AddComponent<Probe>("b");
    kw::GameObject::Destroy(a);
    kw::GameObject::Destroy(a);  // a second call is ignored
    EXPECT_TRUE(ra) << "still there until the end of the frame";
    Frames(1);
    EXPECT_FALSE(ra);
    kw::GameObject::DestroyImmediate(b);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rp);
    // The probe on b must also leave the engine's update list, or a later frame would call into a
    // destroyed component.
    EXPECT_EQ(kw::Engine::UpdateListSize(), 0u);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndSlotReuseKeepsOldRefsEmpty) {
    auto* p = kw::GameObject::Create("P");
    auto* c = kw::GameObject::Create("C", p->transform());
    c->AddComponent<Probe>("c");
    kw::Ref<kw::GameObject> rc = c;
    kw::GameObject::DestroyImmediate(p);
    EXPECT_FALSE(rc);
    EXPECT_EQ(g_events.back(), "c.OnDestroy");
    // If the new object takes over the freed slot, rc must not start pointing to it: a Ref has to
    // tell the old occupant from the new one.
    auto* again = kw::GameObject::Create("New");  // may reuse the slot
    EXPECT_FALSE(rc);
    EXPECT_EQ(kw::Ref<kw::GameObject>(again).Get(), again);
}

TEST_F(LifecycleTest, DestroyComponentAlone) {
    auto* go = kw::GameObject::Create("A");
    auto* p = go->AddComponent<Probe>("a");
    kw::Ref<Probe> rp = p;
    kw::GameObject::Destroy(p);
    // Destroying a component is deferred just like destroying an object, so lookups still find it
    // until the frame ends.
    EXPECT_EQ(go->GetComponent<Probe>(), p);
    Frames(1);
    EXPECT_FALSE(rp);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    kw::GameObject::Destroy(go->transform());  // refused with an error
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "transform"));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* off = kw::GameObject::Create("Off");
    off->SetActive(false);
    auto* go = kw::GameObject::Create("A");
    go->AddComponent<Probe>("a");
    g_events.clear();
    // Moving under an inactive parent disables the component at once, with no frame in between,
    // and moving back to the root enables it again.
    go->transform()->SetParent(off->transform());
    EXPECT_EQ(g_events, (Events{"a.OnDisable"}));
    go->transform()->SetParent(nullptr);
    EXPECT_EQ(g_events.back(), "a.OnEnable");
}

// A hook that removes itself while it runs (as each asynchronous load does) must leave the
// hook list: frames run every hook entry, so blanks piling up slow a long run down.
TEST_F(LifecycleTest, HooksRemovedDuringAFrameLeaveTheList) {
    const size_t before = kw::Engine::HookCount();
    int ran = 0;
    const int spawner = kw::Engine::AddHook(kw::Engine::Phase::Input, [&ran](float) {
        // The id is known only after AddHook returns, yet the hook needs it to remove itself. A
        // shared pointer copied into the hook keeps the number alive after this outer call ends;
        // capturing a local by reference would dangle.
        auto id = std::make_shared<int>(0);
        *id = kw::Engine::AddHook(kw::Engine::Phase::Tweens, [&ran, id](float) {
            ++ran;
            kw::Engine::RemoveHook(*id);
        });
    });
    Frames(500);
    EXPECT_EQ(ran, 500) << "each one-shot hook ran once, in the frame that made it";
    // One more than before is the spawner itself. If removed entries stayed as blanks, the count
    // would be about 500 higher.
    EXPECT_EQ(kw::Engine::HookCount(), before + 1);
    kw::Engine::RemoveHook(spawner);
    EXPECT_EQ(kw::Engine::HookCount(), before);
}

}  // namespace
