/*
 * Exercises the message bus by registering handlers under names, sending, and comparing the order
 * in which they recorded their calls. Each case begins with a newly reset bus; Probe objects write
 * their names into the fixture's shared list, and Send clears that list, delivers one message and
 * returns a copy. A probe's callback lets a case change the bus, send again or inspect the record
 * while a delivery is running. Later cases follow the pooled record: when it returns to the pool,
 * what is cleared then, and what carries over into the next send.
 */
#include "src/msg/MsgManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/msg/MsgDefine.h"
#include "tests/support/EngineTest.h"

namespace kindwater {
namespace {

using kw::LogLevel;

// An observer with a few methods that record their calls; `then` lets a case act from inside.
struct Probe {
    std::string name;
    std::vector<std::string>* calls = nullptr;
    // Runs after the name is recorded, so calls made by a nested send come after the sender's own
    // entry.
    std::function<void(MsgData&)> then;
    void On(MsgData& d) {
        calls->push_back(name);
        if (then) then(d);
    }
    // Binds this probe's address, so a probe must not be copied or moved once it is registered.
    MsgHandler H() { return MsgHandler(this, &Probe::On); }
};

// Its life is controlled by the engine, so a case can destroy it while its handler is still
// registered. It counts instead of recording a name, so its deliveries do not show up in calls.
struct ComponentObserver : kw::Component {
    int seen = 0;
    void On(MsgData&) { ++seen; }
};

class MsgManagerTest : public kwtest::EngineTest {
protected:
    // The bus is reset after the engine is set up and, in TearDown, before the engine goes down,
    // so both resets happen while the engine stands.
    void SetUp() override {
        EngineTest::SetUp();
        MsgManager::ResetInstance();
    }
    void TearDown() override {
        MsgManager::ResetInstance();
        EngineTest::TearDown();
    }
    MsgManager& bus() { return *MsgManager::Instance(); }
    // All probes of a case share the fixture's list, which is what makes their relative order
    // visible.
    Probe Make(const std::string& n) { return Probe{n, &calls, {}}; }
    // Clears first, so the result holds this message's calls and those of sends nested in it. A
    // callback must send through bus() instead, or it would wipe the entries of the outer
    // delivery.
    std::vector<std::string> Send(const std::string& name = "M") {
        calls.clear();
        bus().SendMessage(name);
        return calls;
    }
    using Calls = std::vector<std::string>;
    Calls calls;
};

TEST_F(MsgManagerTest, DeliversInOrderAndRemovalMovesTheLastIntoTheGap) {
    Probe a = Make("A"), b = Make("B"), c = Make("C");
    bus().AddObserver("M", a.H());
    bus().AddObserver("M", b.H());
    EXPECT_EQ(Send(), (Calls{"A", "B"}));
    bus().RemoveObserver("M", a.H());  // a freshly built handler finds the registered one
    EXPECT_EQ(Send(), (Calls{"B"}));

    bus().AddObserver("M", a.H());
    bus().AddObserver("M", c.H());
    EXPECT_EQ(Send(), (Calls{"B", "A", "C"}));
    // The list is [B A C]; C, the last, takes B's slot, which gives [C A] and not [A C].
    bus().RemoveObserver("M", b.H());
    EXPECT_EQ(Send(), (Calls{"C", "A"}));

    // Twice registered is once registered; removing what is not there changes nothing.
    bus().AddObserver("M", c.H());
    // B left the list above and nothing was ever registered under Other, so both removals find no
    // match.
    bus().RemoveObserver("M", b.H());
    bus().RemoveObserver("Other", c.H());
    EXPECT_EQ(Send(), (Calls{"C", "A"}));
    EXPECT_EQ(Send("Other"), Calls{});

    // Same method, other object, or same object, other name: distinct handlers.
    Probe a2 = Make("A2");
    bus().AddObserver("M", a2.H());
    bus().AddObserver("N", a.H());
    EXPECT_EQ(Send(), (Calls{"C", "A", "A2"}));
    EXPECT_EQ(Send("N"), (Calls{"A"}));
    // The repeated registration and the removals without a match must pass without an error in the
    // log as well.
    EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(MsgManagerTest, ChangesDuringADeliveryTakeEffectFromTheNextOne) {
    Probe a = Make("A"), b = Make("B"), c = Make("C"), added = Make("New");
    bus().AddObserver("M", a.H());
    bus().AddObserver("M", b.H());
    bus().AddObserver("M", c.H());

    // A adds a handler and removes itself and the last one; B and C still get this message.
    a.then = [&](MsgData&) {
        bus().AddObserver("M", added.H());
        bus().RemoveObserver("M", a.H());
        bus().RemoveObserver("M", c.H());
    };
    // Applied at once, the three changes would leave [New B] under the walk, and C would miss this
    // message.
    EXPECT_EQ(Send(), (Calls{"A", "B", "C"}));
    EXPECT_EQ(Send(), (Calls{"New", "B"}));  // [A B C New] minus A → [New B C] minus C → [New B]

    // A handler that removes itself while later handlers remain.
    b.then = [&](MsgData&) { bus().RemoveObserver("M", b.H()); };
    bus().AddObserver("M", c.H());
    // The list is [New B C]. If B's removal took effect during the walk, C would move into B's
    // slot and be passed over.
    EXPECT_EQ(Send(), (Calls{"New", "B", "C"}));
    EXPECT_EQ(Send(), (Calls{"New", "C"}));
}

TEST_F(MsgManagerTest, ANestedSendOfTheSameNameDoesNotOpenTheOuterListToChanges) {
    Probe a = Make("A"), b = Make("B"), late = Make("Late");
    int depth = 0;
    a.then = [&](MsgData&) {
        // The nested delivery calls A again; without this guard A would send without end.
        if (depth++ > 0) return;
        bus().SendMessage("M");                   // the inner delivery ends first...
        bus().AddObserver("M", late.H());         // ...yet the outer one is still walking the list
    };
    bus().AddObserver("M", a.H());
    bus().AddObserver("M", b.H());
    // The outer A records itself, the inner delivery adds A and B, then the outer one goes on to
    // B. Late is absent although it was added after the inner delivery had ended.
    EXPECT_EQ(Send(), (Calls{"A", "A", "B", "B"}));
    // A value above 0 keeps A from sending again, so the next send is a plain one and shows Late
    // at the end of the list.
    depth = 1;
    EXPECT_EQ(Send(), (Calls{"A", "B", "Late"}));
}

TEST_F(MsgManagerTest, DestroyedComponentObserversAreSkipped) {
    auto* first = kw::GameObject::Create("first")->AddComponent<ComponentObserver>();
    auto* second = kw::GameObject::Create("second")->AddComponent<ComponentObserver>();
    auto* third = kw::GameObject::Create("third")->AddComponent<ComponentObserver>();
    Probe killer = Make("killer");
    // Kills once: later deliveries find second gone.
    kw::Ref<kw::GameObject> victim(second->gameObject());
    killer.then = [&](MsgData&) {
        if (victim) kw::GameObject::DestroyImmediate(victim.Get());
    };

    // Kept because it is used again after first is destroyed, when a new handler could no longer
    // be built from that pointer.
    const MsgHandler firstHandler(first, &ComponentObserver::On);
    bus().AddObserver("M", firstHandler);
    bus().AddObserver("M", killer.H());
    bus().AddObserver("M", MsgHandler(second, &ComponentObserver::On));
    bus().AddObserver("M", MsgHandler(third, &ComponentObserver::On));
    kw::GameObject::DestroyImmediate(first->gameObject());

    EXPECT_EQ(Send(), (Calls{"killer"}));  // neither the one gone before nor the one gone during
    // third is registered behind both dead observers, so its count shows that the walk went on
    // past them.
    EXPECT_EQ(third->seen, 1);

    // A handler of a dead observer, or of nothing, is refused.
    bus().RemoveObserver("M", firstHandler);
    bus().AddObserver("M", firstHandler);
    bus().AddObserver("M", MsgHandler());
    // One refusal is for firstHandler and one for the empty handler.
    EXPECT_EQ(log().Count(LogLevel::Error, "AddObserver of \"M\""), 2);

    // A new component registering later is not confused with the dead ones.
    auto* fresh = kw::GameObject::Create("fresh")->AddComponent<ComponentObserver>();
    // The new component may be allocated where a dead one used to be, so a match by address alone
    // could mistake it for an old entry.
    bus().AddObserver("M", MsgHandler(fresh, &ComponentObserver::On));
    Send();
    EXPECT_EQ(fresh->seen, 1);
    // One for each of the two sends in this case.
    EXPECT_EQ(third->seen, 2);
}

TEST_F(MsgManagerTest, TheRecordGoesBackToThePoolAfterDeliveryKeepingOnlySomeFields) {
    MsgData* seen = nullptr;
    std::string text;
    Probe p = Make("P");
    p.then = [&](MsgData& d) {
        // The address stays usable after delivery because the pool keeps the record instead of
        // deleting it. The text has to be copied now, since msg1 is emptied on the way back.
        seen = &d;
        text = d.msg1;
    };
    bus().AddObserver(MsgDefine::INFO_SEND_POPINFO, p.H());

    const size_t before = MsgData::PoolCount();
    bus().SendMessage(MsgDefine::INFO_SEND_POPINFO, "NoPower", eInfoType::error);
    EXPECT_EQ(text, "NoPower");
    ASSERT_TRUE(seen);
    // With an empty pool the send has to create a record, which then joins it, so 0 becomes 1.
    // Otherwise one is taken out and put back, so 3 stays 3.
    EXPECT_EQ(MsgData::PoolCount(), before + (before == 0 ? 1 : 0));
    EXPECT_TRUE(seen->msg1.empty());
    EXPECT_EQ(seen->type, eInfoType::error);

    // Released twice is an error, not a second entry in the pool.
    const size_t pooled = MsgData::PoolCount();
    // The record is already in the pool. A second entry for it could hand the same record to two
    // sends at once.
    seen->Release();
    EXPECT_EQ(MsgData::PoolCount(), pooled);
    EXPECT_TRUE(log().Contains(LogLevel::Error, "released twice"));
}

TEST_F(MsgManagerTest, AForwardedRecordStaysIntactUntilItsFirstDeliveryEnds) {
    Probe forward = Make("forward"), other = Make("other"), after = Make("after");
    std::string afterSaw;
    // Passes on the very record that the delivery of X is still using. If the end of the nested
    // delivery returned it to the pool, msg1 would be empty by the time the last handler of X
    // reads it.
    forward.then = [&](MsgData& d) { bus().SendMessage("Y", &d); };
    after.then = [&](MsgData& d) { afterSaw = d.msg1; };
    bus().AddObserver("X", forward.H());
    bus().AddObserver("X", after.H());
    bus().AddObserver("Y", other.H());
    // Send takes no payload, so this case clears the list itself and calls the bus directly.
    calls.clear();
    bus().SendMessage("X", std::string("keep me"), eInfoType::normal);
    EXPECT_EQ(calls, (Calls{"forward", "other", "after"}));
    EXPECT_EQ(afterSaw, "keep me");
}

TEST_F(MsgManagerTest, NamesThatAreEmptyOrUnobserved) {
    Probe p = Make("P");
    bus().AddObserver("", p.H());
    const size_t before = MsgData::PoolCount();
    EXPECT_EQ(Send(""), Calls{});
    EXPECT_TRUE(log().Contains(LogLevel::Error, "A notification name is required"));
    EXPECT_EQ(Send("Nobody"), Calls{});
    // Registering and sending under the empty name log one error between them, and a name without
    // observers logs none.
    EXPECT_EQ(log().Count(LogLevel::Error), 1);
    EXPECT_EQ(log().Count(LogLevel::Warning), 0);
    // Records sent nowhere still come back to the pool.
    EXPECT_GE(MsgData::PoolCount(), before);
    // The count before may be 0, and then the check above would pass even if the records were
    // lost.
    EXPECT_GE(MsgData::PoolCount(), 1u);
}

TEST_F(MsgManagerTest, EachOverloadFillsItsFields) {
    auto* icon = kw::GameObject::Create("icon");
    struct Seen {
        eInfoType type;
        int a1, a2, a3;
        bool b;
        std::string m1;
        float f1;
        kw::Object* data;
        kw::Vec3 v;
    } got{};
    Probe p = Make("P");
    // Copies the fields during the delivery, because the record is partly cleared once it is
    // released.
    p.then = [&](MsgData& d) { got = {d.type, d.arg1, d.arg2, d.arg3, d.boolArg, d.msg1, d.float1, d.data.Get(), d.vec3}; };
    bus().AddObserver("M", p.H());

    using E = eInfoType;
    // The rows depend on their order, since type, float1 and vec3 keep what an earlier row left
    // there. The vec3 row sets {1, 2, 3} and the rows after it expect those numbers; the last row
    // sends nothing and still expects good and 1.5 from the row before it. A row that is moved or
    // inserted changes what later rows must expect.
    const struct {
        const char* what;
        std::function<void()> send;
        Seen expect;
    } cases[] = {
        {"int text int", [&] { bus().SendMessage("M", 1, "t", 2); }, {E::normal, 1, 2, 0, false, "t", 0, nullptr, {}}},
        {"bool int", [&] { bus().SendMessage("M", true, 3); }, {E::normal, 3, 0, 0, true, "", 0, nullptr, {}}},
        {"int type", [&] { bus().SendMessage("M", 4, E::good); }, {E::good, 4, 0, 0, false, "", 0, nullptr, {}}},
        {"int obj type", [&] { bus().SendMessage("M", 5, icon, E::error); }, {E::error, 5, 0, 0, false, "", 0, icon, {}}},
        {"int int type", [&] { bus().SendMessage("M", 6, 7, E::normal); }, {E::normal, 6, 7, 0, false, "", 0, nullptr, {}}},
        {"int text type", [&] { bus().SendMessage("M", 8, "u", E::bigError); }, {E::bigError, 8, 0, 0, false, "u", 0, nullptr, {}}},
        {"int int int type", [&] { bus().SendMessage("M", 1, 2, 3, E::normal); }, {E::normal, 1, 2, 3, false, "", 0, nullptr, {}}},
        {"bool vec3 type", [&] { bus().SendMessage("M", true, kw::Vec3{1, 2, 3}, E::good); }, {E::good, 0, 0, 0, true, "", 0, nullptr, {1, 2, 3}}},
        {"bool type", [&] { bus().SendMessage("M", true, E::normal); }, {E::normal, 0, 0, 0, true, "", 0, nullptr, {1, 2, 3}}},
        {"text type", [&] { bus().SendMessage("M", "hello", E::normal); }, {E::normal, 0, 0, 0, false, "hello", 0, nullptr, {1, 2, 3}}},
        {"text obj type", [&] { bus().SendMessage("M", "v", icon, E::good); }, {E::good, 0, 0, 0, false, "v", 0, icon, {1, 2, 3}}},
        {"text int type", [&] { bus().SendMessage("M", "w", 9, E::normal); }, {E::normal, 9, 0, 0, false, "w", 0, nullptr, {1, 2, 3}}},
        {"obj type", [&] { bus().SendMessage("M", icon, E::error); }, {E::error, 0, 0, 0, false, "", 0, icon, {1, 2, 3}}},
        {"float type", [&] { bus().SendMessage("M", 0.5f, E::normal); }, {E::normal, 0, 0, 0, false, "", 0.5f, nullptr, {1, 2, 3}}},
        {"int float type", [&] { bus().SendMessage("M", 2, 1.5f, E::good); }, {E::good, 2, 0, 0, false, "", 1.5f, nullptr, {1, 2, 3}}},
        {"none", [&] { bus().SendMessage("M"); }, {E::good, 0, 0, 0, false, "", 1.5f, nullptr, {1, 2, 3}}},
    };
    // Start from one clean record so the kept fields (type, float1, vec3) carry over case by case.
    while (MsgData::PoolCount() > 0) delete MsgData::Obtain();
    for (auto& c : cases) {
        // Delivery happens inside the call, so got is filled when it returns.
        c.send();
        const Seen& e = c.expect;
        EXPECT_EQ(got.type, e.type) << c.what;
        EXPECT_EQ(got.a1, e.a1) << c.what;
        EXPECT_EQ(got.a2, e.a2) << c.what;
        EXPECT_EQ(got.a3, e.a3) << c.what;
        EXPECT_EQ(got.b, e.b) << c.what;
        EXPECT_EQ(got.m1, e.m1) << c.what;
        EXPECT_EQ(got.f1, e.f1) << c.what;
        EXPECT_EQ(got.data, e.data) << c.what;
        EXPECT_EQ(got.v.x, e.v.x) << c.what;
        EXPECT_EQ(got.v.z, e.v.z) << c.what;
    }
}

}  // namespace
}  // namespace kindwater
