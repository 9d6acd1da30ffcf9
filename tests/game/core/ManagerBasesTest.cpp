/*
 * Covers the base classes under the game's managers: singletons made on first use, the default
 * Init routine, the aspect container and components that publish a static instance. Small local
 * types count constructions and starts, so that the tests can see how often each happened.
 * Singletons live in static storage and outlast a test, so a test that needs a fresh one resets it
 * first.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/core/Aspect.h"
#include "src/core/Container.h"
#include "src/core/LifecycleInterfaces.h"
#include "src/core/Manager.h"
#include "src/core/PlayerManager.h"
#include "src/core/SingleMono.h"
#include "tests/support/EngineTest.h"

namespace kindwater {
namespace {

class Counted : public Singleton<Counted> {
public:
    Counted() { ++made; }
    static inline int made = 0;
};

class Plain : public Manager<Plain> {};

class Started : public Aspect, public IStart {
public:
    void OnStart() override { ++starts; }
    int starts = 0;
};
class Quiet : public Aspect {};

class Mono : public SingleMono<Mono> {
public:
    // Registering in Awake makes the instance readable as soon as AddComponent returns.
    void Awake() override { SetInstance(this); }
};

class ManagerBasesTest : public kwtest::EngineTest {};

TEST_F(ManagerBasesTest, SingletonIsMadeOnFirstReadAndKept) {
    // The instance and the counter are both static, so leftovers of an earlier run in this process
    // have to go before counting.
    Counted::ResetInstance();
    Counted::made = 0;
    EXPECT_FALSE(Counted::HasInstance());
    Counted* a = Counted::Instance();
    EXPECT_EQ(Counted::Instance(), a);
    EXPECT_EQ(Counted::made, 1);
}

TEST_F(ManagerBasesTest, BaseInitWaitsOneFrame) {
    auto* host = kw::GameObject::Create("Root")->AddComponent<kw::Component>();
    auto handle = host->StartRoutine(Plain::Instance()->Init(host));
    // StartRoutine runs Init at once up to its first wait, so the routine is still pending until a
    // frame passes.
    EXPECT_TRUE(kw::RoutineScheduler::IsRunning(handle));
    Frames(1);
    EXPECT_FALSE(kw::RoutineScheduler::IsRunning(handle));
}

TEST_F(ManagerBasesTest, AspectKeysDefaultToTheTypeNameAndMustBeUnique) {
    Container c;
    auto first = c.AddAspect<Started>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->Container(), &c);
    // Without a key both would be stored under "Started". The second is refused with null and a
    // logged error, while an explicit key such as "again" lets the same type in twice.
    EXPECT_EQ(c.AddAspect<Started>(), nullptr);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "Started"));
    auto second = c.AddAspect<Started>("again");
    auto quiet = c.AddAspect<Quiet>();
    // The refused aspect was not stored, so three remain, in the order they were added.
    ASSERT_EQ(c.Aspects().size(), 3u);
    EXPECT_EQ(c.Aspects()[0], first);
    EXPECT_EQ(c.Aspects()[1], second);
    EXPECT_EQ(c.GetAspect<Started>("again"), second);
    EXPECT_EQ(c.GetAspect<Started>("absent"), nullptr);

    // Cleared so that the error expected next can only come from the lookup with the wrong type.
    log().Clear();
    EXPECT_EQ(c.GetAspect<Started>("Quiet"), nullptr);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "is not a Started")) << "a wrong type is an error";

    EXPECT_FALSE(c.RemoveAspect<Started>("absent"));
    EXPECT_EQ(c.Aspects().size(), 3u);
    EXPECT_TRUE(c.RemoveAspect<Quiet>());
    EXPECT_EQ(quiet->Container(), &c) << "a removed aspect keeps its container";
    EXPECT_EQ(c.Aspects().size(), 2u);

    // Both Started aspects, the one under its type name and the one under "again", must be reached
    // exactly once.
    OnStart(c);
    EXPECT_EQ(first->starts, 1);
    EXPECT_EQ(second->starts, 1);
}

TEST_F(ManagerBasesTest, SingleMonoLastMadeWins) {
    EXPECT_EQ(Mono::Instance(), nullptr);
    auto* a = kw::GameObject::Create("A")->AddComponent<Mono>();
    EXPECT_EQ(Mono::Instance(), a);
    auto* b = kw::GameObject::Create("B")->AddComponent<Mono>();
    EXPECT_EQ(Mono::Instance(), b);
    kw::GameObject::DestroyImmediate(b->gameObject());
    // The first component still exists, but it does not take over again: the instance held only
    // the last one made.
    EXPECT_EQ(Mono::Instance(), nullptr) << "a destroyed instance reads empty";
}

TEST_F(ManagerBasesTest, PlayerManagerInitMakesTheContainer) {
    PlayerManager::ResetInstance();
    auto* host = kw::GameObject::Create("Root")->AddComponent<kw::Component>();
    EXPECT_EQ(PlayerManager::Instance()->container(), nullptr);
    host->StartRoutine(PlayerManager::Instance()->Init(host));
    // Checked before any frame has run, so the container must be made ahead of the first wait in
    // Init.
    EXPECT_NE(PlayerManager::Instance()->container(), nullptr);
    Frames(1);
}

}  // namespace
}  // namespace kindwater
