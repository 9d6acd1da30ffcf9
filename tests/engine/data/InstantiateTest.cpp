// Copies remap references into the copied tree, keep outside ones, and wake up fully set.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "tests/engine/data/TestTypes.h"
#include "tests/support/EngineTest.h"

namespace kwtest {
namespace {

using kw::GameObject;

class InstantiateTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        // The call list is static and outlives a test, so it is emptied before each one to keep
        // the exact comparisons below valid.
        Probe::Calls().clear();
    }
};

GameObject* Child(GameObject* go, int i) { return go->transform()->GetChild(i)->gameObject(); }

TEST_F(InstantiateTest, InternalReferencesPointIntoTheCopyAndExternalOnesStay) {
    GameObject* outside = GameObject::Create("Outside");
    auto* outsideWidget = outside->AddComponent<Widget>();

    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root->transform());
    auto* aWidget = a->AddComponent<Widget>();
    auto* e = root->AddComponent<Everything>();
    e->target = a;
    e->widget = aWidget;
    e->where = a->transform();
    // One list covers each kind of target: the copied root itself, an object below it, an object
    // outside the tree, and null. The first two must be remapped, the third kept as it is, and the
    // null must hold its position.
    e->targets = {root, a, outside, nullptr};
    e->group.anchor = outside;
    e->group.slots = {aWidget, outsideWidget};
    // Puts references inside a struct inside a list inside another struct, so remapping has to go
    // down through every level and not just the component's direct fields.
    e->layout.extra = {SlotGroup{"x", 1, a, {aWidget}}};

    GameObject* copy = kw::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    // Only the top object gets the suffix; the child below keeps the plain name "A".
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(root->name(), "Root");
    GameObject* copyA = Child(copy, 0);
    EXPECT_EQ(copyA->name(), "A");
    auto* ce = copy->GetComponent<Everything>();
    auto* copyAWidget = copyA->GetComponent<Widget>();
    ASSERT_NE(ce, nullptr);
    ASSERT_NE(copyAWidget, nullptr);
    EXPECT_NE(copyAWidget, aWidget);

    EXPECT_EQ(ce->target.Get(), copyA);
    EXPECT_EQ(ce->widget.Get(), copyAWidget);
    EXPECT_EQ(ce->where.Get(), copyA->transform());
    ASSERT_EQ(ce->targets.size(), 4u);
    EXPECT_EQ(ce->targets[0].Get(), copy);
    EXPECT_EQ(ce->targets[1].Get(), copyA);
    EXPECT_EQ(ce->targets[2].Get(), outside);
    EXPECT_FALSE(ce->targets[3]);
    EXPECT_EQ(ce->group.anchor.Get(), outside);
    ASSERT_EQ(ce->group.slots.size(), 2u);
    EXPECT_EQ(ce->group.slots[0].Get(), copyAWidget);
    EXPECT_EQ(ce->group.slots[1].Get(), outsideWidget);
    ASSERT_EQ(ce->layout.extra.size(), 1u);
    EXPECT_EQ(ce->layout.extra[0].title, "x");
    EXPECT_EQ(ce->layout.extra[0].anchor.Get(), copyA);
    EXPECT_EQ(ce->layout.extra[0].slots[0].Get(), copyAWidget);

    // The original is untouched.
    EXPECT_EQ(e->target.Get(), a);
    EXPECT_EQ(e->group.slots[0].Get(), aWidget);
}

TEST_F(InstantiateTest, AwakeRunsAfterFieldsAndReferencesAreSetInTreeOrder) {
    // Paths count from the document's root even when a child uses them, so "." on Kid means Root.
    // The root in turn refers to a child, which makes the references run both ways.
    auto t = kw::Template::FromText(R"({"name": "Root", "components": [{"type": "Probe", "value": 5, "peer": "Kid"}],
        "children": [{"name": "Kid", "components": [{"type": "Probe", "value": 6, "peer": ".", "peerProbe": "."}]}]})",
                                    "probe.json");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(Probe::Calls().empty()) << "a prototype never wakes";

    GameObject* parent = GameObject::Create("Parent");
    // With a parent given, the copy is attached below it instead of becoming a root.
    GameObject* copy = t->Instantiate(parent->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), parent->transform());
    GameObject* kid = Child(copy, 0);
    auto* rootProbe = copy->GetComponent<Probe>();
    auto* kidProbe = kid->GetComponent<Probe>();
    // The probe stores what it sees during Awake, so these values show the order of the work. The
    // root wakes first and already sees Kid, which means that the whole tree exists and its
    // references are set before the first Awake runs.
    EXPECT_EQ(rootProbe->valueAtAwake, 5);
    EXPECT_EQ(rootProbe->peerAtAwake, kid);
    EXPECT_EQ(kidProbe->valueAtAwake, 6);
    EXPECT_EQ(kidProbe->peerAtAwake, copy);
    EXPECT_EQ(kidProbe->peerProbe.Get(), rootProbe);
    // Each object gets Awake and OnEnable together before its child gets either. The root's entry
    // already carries the suffix, so the renaming comes before the wake-up too.
    EXPECT_EQ(Probe::Calls(), (std::vector<std::string>{"Awake Root(Clone)", "OnEnable Root(Clone)", "Awake Kid",
                                                        "OnEnable Kid"}));
}

TEST_F(InstantiateTest, CopiesObjectStateAndSkipsInactiveWakeUps) {
    GameObject* root = GameObject::Create("Root");
    root->SetTag("Enemy");
    root->SetLayer(3);
    root->transform()->SetLocalPosition({4, 5, 6});
    GameObject* off = GameObject::Create("Off", root->transform());
    off->AddComponent<Probe>();
    off->SetActive(false);
    auto* disabled = root->AddComponent<Probe>();
    disabled->SetEnabled(false);
    // Building the original already woke its probes. Clearing here leaves only the calls made by
    // the copy.
    Probe::Calls().clear();

    GameObject* copy = kw::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(copy->layer(), 3);
    EXPECT_EQ(copy->transform()->localPosition(), kw::Vec3(4, 5, 6));
    EXPECT_FALSE(Child(copy, 0)->activeSelf());
    EXPECT_FALSE(copy->GetComponent<Probe>()->enabled());
    // The disabled component wakes but is not enabled; the inactive child does neither.
    EXPECT_EQ(Probe::Calls(), (std::vector<std::string>{"Awake Root(Clone)"}));
    // No parent was given, so the copy must land in the active scene.
    EXPECT_EQ(copy->scene(), kw::SceneManager::GetActiveScene());
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheCopysComponent) {
    GameObject* root = GameObject::Create("Root");
    GameObject* kid = GameObject::Create("Kid", root->transform());
    auto* w = kid->AddComponent<Widget>();
    w->order = 9;
    // Copying a component copies the object that owns it and returns the matching component of the
    // new object. Only Kid and what is below it are copied, so the result has no parent even
    // though Kid had one.
    Widget* copy = kw::Instantiate(w);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, w);
    EXPECT_EQ(copy->order, 9);
    EXPECT_EQ(copy->gameObject()->name(), "Kid(Clone)");
    EXPECT_EQ(copy->transform()->parent(), nullptr);
}

TEST_F(InstantiateTest, UnregisteredComponentsAreLeftOutWithAnError) {
    // Without a registration there is no field list to copy from. The component is skipped with
    // one error, and the rest of the object, here the Widget, is still copied.
    struct Unregistered final : kw::Component {};
    GameObject* root = GameObject::Create("Root");
    root->AddComponent<Unregistered>();
    root->AddComponent<Widget>();
    GameObject* copy = kw::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Unregistered>(), nullptr);
    EXPECT_NE(copy->GetComponent<Widget>(), nullptr);
    EXPECT_EQ(log().Count(kw::LogLevel::Error, "not registered"), 1);
    // The cast selects the GameObject overload, as a bare nullptr has no pointee type to choose
    // by. Null in gives null out.
    EXPECT_EQ(kw::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
}

}  // namespace
}  // namespace kwtest
