#include "engine/anim/Animator.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperty.h"
#include "engine/anim/StateCallbacks.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/assets/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::Animator;
using kw::AnimatorController;
using kw::AnimatorStateInfo;
using kw::GameObject;
using nlohmann::json;

std::unique_ptr<AnimatorController> Controller(const std::string& text) {
    return std::make_unique<AnimatorController>("Test.controller", json::parse(text));
}

std::unique_ptr<AnimatorController> Shipped(const std::string& name) {
    std::ifstream in(std::string(KINDWATER_ASSETS_DIR) + "/Anim/" + name + ".controller.json");
    EXPECT_TRUE(in) << name;
    return std::make_unique<AnimatorController>("Anim/" + name, json::parse(in));
}

// Writes every call into a shared journal, tagged with its state.
class Journal : public kw::StateMachineBehaviour {
public:
    Journal(std::vector<std::string>* out, std::string tag) : m_out(out), m_tag(std::move(tag)) {}
    void OnStateEnter(Animator&, const AnimatorStateInfo& i) override { m_out->push_back("enter " + m_tag + ":" + i.name); }
    void OnStateExit(Animator&, const AnimatorStateInfo& i) override { m_out->push_back("exit " + m_tag + ":" + i.name); }
    void OnStateUpdate(Animator&, const AnimatorStateInfo&) override { ++updates; }
    int updates = 0;

private:
    std::vector<std::string>* m_out;
    std::string m_tag;
};

class AnimatorTest : public kwtest::EngineTest {
protected:
    Animator* Make(AnimatorController* c, const std::string& name = "Animated") {
        GameObject* go = GameObject::Create(name);
        auto* a = go->AddComponent<Animator>();
        a->SetController(c);
        return a;
    }
    static float Scale(Animator* a) { return a->transform()->localScale().x; }
};

TEST_F(AnimatorTest, EveryShippedControllerReadsWithoutProblems) {
    int seen = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(KINDWATER_ASSETS_DIR)) {
        const std::string file = entry.path().string();
        if (!file.ends_with(".controller.json")) continue;
        ++seen;
        std::ifstream in(file);
        std::vector<std::string> problems;
        const auto graph = kw::AnimatorGraph::FromJson(json::parse(in, nullptr, false), problems);
        EXPECT_TRUE(problems.empty()) << file << ": " << (problems.empty() ? "" : problems.front());
        EXPECT_GE(graph.defaultState(), 0) << file;
    }
    EXPECT_GE(seen, 2) << "Pulse and Fade ship with the game";
}

TEST_F(AnimatorTest, PulseScalesOneToOnePointFifteenAndBackOnTrigger) {
    auto pulse = Shipped("Pulse");
    Animator* a = Make(pulse.get());
    EXPECT_EQ(a->currentState(), "idle");
    Frames(5, 0.05f);
    EXPECT_FLOAT_EQ(Scale(a), 1.f);

    a->SetTrigger("active");
    // Frame times at which the scale is read after the trigger, and what it must be.
    struct Row {
        int frames;  // of 0.05 s since the previous row
        const char* state;
        float scale;
    };
    const Row rows[] = {
        {1, "pulse", 1.f},      // the frame that takes the transition enters at time 0
        {1, "pulse", 1.05f},    // 0.05 s
        {2, "pulse", 1.15f},    // 0.15 s, the peak
        {1, "pulse", 1.10f},    // 0.20 s
        {1, "pulse", 1.05f},    // 0.25 s
        {2, "idle", 1.f},       // past the end: back to idle, at the last key
        {4, "idle", 1.f},
    };
    for (const Row& r : rows) {
        Frames(r.frames, 0.05f);
        SCOPED_TRACE(testing::Message() << "state " << r.state << " scale " << r.scale);
        EXPECT_EQ(a->currentState(), r.state);
        EXPECT_NEAR(Scale(a), r.scale, 1e-4);
    }
    EXPECT_FALSE(a->IsTriggerSet("active")) << "the transition used the trigger up";
}

TEST_F(AnimatorTest, TriggerDuringAPulseRestartsIt) {
    auto pulse = Shipped("Pulse");
    Animator* a = Make(pulse.get());
    a->SetTrigger("active");
    Frames(4, 0.05f);  // 0.15 s into the pulse
    EXPECT_NEAR(Scale(a), 1.15f, 1e-4);
    a->SetTrigger("active");
    Frames(1, 0.05f);
    EXPECT_NEAR(Scale(a), 1.f, 1e-4);
    EXPECT_NEAR(a->GetCurrentStateInfo().time, 0.f, 1e-6);
    EXPECT_EQ(a->currentState(), "pulse");
}

TEST_F(AnimatorTest, ClipSamplingHoldsOrWrapsAndReachesChildren) {
    auto c = Controller(R"({
      "default": "move",
      "clips": {
        "move": {"loop": true, "curves": [
          {"path": "Icon", "property": "position.y", "keys": [[0, 0], [1, 100]]},
          {"path": "", "property": "scale.x", "keys": [[0, 2], [0.5, 4], [1, 2]]},
          {"path": "Missing", "property": "scale", "keys": [[0, 9]]}]},
        "once": {"curves": [{"property": "position.x", "keys": [[0, 10], [0.4, 20]]}]}
      },
      "states": [{"name": "move", "clip": "move"}, {"name": "once", "clip": "once"}]
    })");
    Animator* a = Make(c.get());
    GameObject* icon = GameObject::Create("Icon", a->transform());
    struct Row {
        float dt;
        float iconY;
        float scaleX;
    };
    const Row rows[] = {{0.25f, 25, 3}, {0.25f, 50, 4}, {0.25f, 75, 3}, {0.5f, 25, 3}, {0.75f, 0, 2}};
    for (const Row& r : rows) {
        a->Step(r.dt);
        SCOPED_TRACE(testing::Message() << "at " << a->GetCurrentStateInfo().time);
        EXPECT_NEAR(icon->transform()->localPosition().y, r.iconY, 1e-3);
        EXPECT_NEAR(a->transform()->localScale().x, r.scaleX, 1e-3);
    }
    EXPECT_NEAR(a->GetCurrentStateInfo().normalizedTime, 2.f, 1e-4);

    ASSERT_TRUE(a->Play("once"));
    EXPECT_NEAR(a->transform()->localPosition().x, 10, 1e-4) << "playing a state applies its first frame";
    a->Step(0.2f);
    EXPECT_NEAR(a->transform()->localPosition().x, 15, 1e-4);
    a->Step(5.f);
    EXPECT_NEAR(a->transform()->localPosition().x, 20, 1e-4) << "a one-time clip holds its last key";
    ASSERT_TRUE(a->Play("once", 0.5f));
    EXPECT_NEAR(a->transform()->localPosition().x, 15, 1e-4);
}

TEST_F(AnimatorTest, BehavioursHearExitOfTheOldStateBeforeEntryOfTheNew) {
    auto c = Controller(R"({
      "default": "open",
      "parameters": [{"name": "Close", "type": "trigger"}],
      "clips": {"close": {"length": 0.5}},
      "states": [
        {"name": "open", "transitions": [{"to": "closing", "conditions": [{"parameter": "Close"}]}]},
        {"name": "closing", "clip": "close", "transitions": [{"to": "closed", "exitTime": 1}]},
        {"name": "closed"}]
    })");
    Animator* a = Make(c.get());
    std::vector<std::string> log;
    auto* open = a->AddBehaviour<Journal>("open", &log, "A");
    a->AddBehaviour<Journal>("closing", &log, "B");
    a->AddBehaviour<Journal>("closing", &log, "C");
    a->AddBehaviour<Journal>("closed", &log, "D");
    EXPECT_EQ(a->AddBehaviour<Journal>("nowhere", &log, "X"), nullptr);
    ASSERT_NE(open, nullptr);

    Frames(3, 0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(open->updates, 3);
    a->SetTrigger("Close");
    Frames(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"exit A:open", "enter B:closing", "enter C:closing"}));
    log.clear();
    Frames(4, 0.1f);  // 0.4 s of a 0.5 s clip
    EXPECT_TRUE(log.empty());
    Frames(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"exit B:closing", "exit C:closing", "enter D:closed"}));
    EXPECT_EQ(a->GetBehaviour<Journal>(), open);
}

TEST_F(AnimatorTest, ParameterConditionsPickTransitions) {
    auto c = Controller(R"({
      "default": "idle",
      "parameters": [{"name": "speed", "type": "float"}, {"name": "kind", "type": "int", "default": 1},
                     {"name": "on", "type": "bool"}],
      "states": [
        {"name": "idle", "transitions": [
          {"to": "run", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]},
          {"to": "special", "conditions": [{"parameter": "kind", "mode": "equals", "threshold": 3},
                                           {"parameter": "on"}]}]},
        {"name": "run", "transitions": [
          {"to": "idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.1}]}]},
        {"name": "special", "transitions": [
          {"to": "idle", "conditions": [{"parameter": "on", "mode": "ifNot"}]}]}]
    })");
    Animator* a = Make(c.get());
    EXPECT_EQ(a->GetInteger("kind"), 1);
    struct Row {
        const char* set;
        float value;
        const char* state;
    };
    const Row rows[] = {
        {"speed", 0.5f, "idle"},  {"speed", 0.6f, "run"},     {"speed", 0.2f, "run"},
        {"speed", 0.f, "idle"},   {"kind", 3, "idle"},        {"on", 1, "special"},
        {"kind", 1, "special"},   {"on", 0, "idle"},
    };
    for (const Row& r : rows) {
        const std::string name = r.set;
        if (name == "speed") a->SetFloat(name, r.value);
        if (name == "kind") a->SetInteger(name, static_cast<int>(r.value));
        if (name == "on") a->SetBool(name, r.value != 0);
        Frames(1);
        EXPECT_EQ(a->currentState(), r.state) << name << " = " << r.value;
    }
}

TEST_F(AnimatorTest, TriggersWaitUntilUsedOrReset) {
    auto c = Controller(R"({
      "default": "a",
      "parameters": [{"name": "go", "type": "trigger"}],
      "clips": {"wait": {"length": 1}},
      "states": [
        {"name": "a", "clip": "wait", "transitions": [{"to": "b", "exitTime": 1, "conditions": [{"parameter": "go"}]}]},
        {"name": "b"}]
    })");
    Animator* a = Make(c.get());
    a->SetTrigger("go");
    Frames(5, 0.1f);
    EXPECT_EQ(a->currentState(), "a") << "the exit time has not come";
    EXPECT_TRUE(a->IsTriggerSet("go"));
    a->ResetTrigger("go");
    Frames(10, 0.1f);
    EXPECT_EQ(a->currentState(), "a");
    a->SetTrigger("go");
    Frames(1, 0.1f);
    EXPECT_EQ(a->currentState(), "b");
}

TEST_F(AnimatorTest, UnknownNamesAreReportedOnceAndChangeNothing) {
    auto pulse = Shipped("Pulse");
    Animator* a = Make(pulse.get(), "Window");
    a->SetTrigger("Close");
    a->SetTrigger("Close");
    a->SetFloat("active", 1.f);
    EXPECT_FALSE(a->Play("nowhere"));
    Frames(2);
    EXPECT_EQ(a->currentState(), "idle");
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "parameter 'Close' does not exist"), 1);
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "parameter 'active' is a trigger, not a float"), 1);
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "state 'nowhere' does not exist"), 1);

    // An animator without a controller is inert.
    GameObject* bare = GameObject::Create("Bare");
    auto* none = bare->AddComponent<Animator>();
    none->SetTrigger("active");
    Frames(1);
    EXPECT_EQ(none->currentState(), "");
}

TEST_F(AnimatorTest, BrokenControllerPartsAreDroppedAndTheRestRuns) {
    auto c = Controller(R"({
      "default": "ghost",
      "parameters": [{"name": "p", "type": "vector"}, {"name": "go", "type": "trigger"}],
      "clips": {"bad": {"curves": [{"property": "colour", "keys": [[0, 1]]}]},
                "good": {"curves": [{"property": "scale", "keys": [[0, 2]]}]}},
      "states": [
        {"name": "a", "clip": "bad", "transitions": [{"to": "nowhere", "exitTime": 1},
                                                      {"to": "b", "conditions": [{"parameter": "go"}]}]},
        {"name": "b", "clip": "good", "behaviours": [{"type": "NoSuchBehaviour"}]},
        "not a state"]
    })");
    Animator* a = Make(c.get());
    EXPECT_EQ(a->currentState(), "a") << "an unknown default falls back to the first state";
    a->SetTrigger("go");
    Frames(1);
    EXPECT_EQ(a->currentState(), "b");
    EXPECT_FLOAT_EQ(Scale(a), 2.f);
    for (const char* problem : {"unknown type 'vector'", "unknown property 'colour'", "unknown state 'nowhere'",
                                "default state 'ghost' does not exist", "no state behaviour type 'NoSuchBehaviour'",
                                "a state without a name"})
        EXPECT_EQ(log().Count(kw::LogLevel::Warning, problem), 1) << problem;
}

// A behaviour as a controller names it, with fields, that writes a parameter on entry.
class CountEntries : public kw::StateMachineBehaviour {
public:
    bool Configure(const json& fields, std::string& error) override {
        if (!fields.contains("param") || !fields["param"].is_string()) {
            error = "param must be a string";
            return false;
        }
        m_param = fields["param"];
        return true;
    }
    void OnStateEnter(Animator& a, const AnimatorStateInfo&) override { a.SetInteger(m_param, a.GetInteger(m_param) + 1); }

private:
    std::string m_param;
};

TEST_F(AnimatorTest, ControllerBehavioursAreMadeByTypeNameWithTheirFields) {
    kw::StateMachineBehaviour::Register<CountEntries>("CountEntries");
    auto c = Controller(R"({
      "default": "a",
      "parameters": [{"name": "go", "type": "trigger"}, {"name": "entries", "type": "int"}],
      "states": [
        {"name": "a", "transitions": [{"to": "b", "conditions": [{"parameter": "go"}]}]},
        {"name": "b", "transitions": [{"to": "a", "exitTime": 0}],
         "behaviours": [{"type": "CountEntries", "fields": {"param": "entries"}},
                        {"type": "CountEntries", "fields": {}}]}]
    })");
    Animator* a = Make(c.get());
    Animator* b = Make(c.get(), "Other");
    for (int i = 0; i < 3; ++i) {
        a->SetTrigger("go");
        Frames(2);
    }
    EXPECT_EQ(a->GetInteger("entries"), 3);
    EXPECT_EQ(b->GetInteger("entries"), 0) << "each animator has its own behaviours and parameters";
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "rejected its fields: param must be a string"), 2);
}

TEST_F(AnimatorTest, FadeDrivesTheRegisteredAlphaBinding) {
    // Stands for a UI fader: anything that answers "alpha" for its object.
    static std::map<const GameObject*, float> alphas;
    alphas.clear();
    kw::AnimatedProperty::Register("alpha", [](GameObject* go, float v) {
        if (!go->name().starts_with("Faded")) return false;
        alphas[go] = v;
        return true;
    });
    auto fade = Shipped("Fade");
    Animator* a = Make(fade.get(), "Faded window");
    EXPECT_FLOAT_EQ(alphas[a->gameObject()], 0.f) << "the fade-in starts transparent";
    Frames(5, 0.05f);
    EXPECT_FLOAT_EQ(alphas[a->gameObject()], 1.f);
    Frames(1, 0.05f);
    EXPECT_EQ(a->currentState(), "shown");
    a->SetTrigger("Close");
    Frames(1, 0.05f);
    EXPECT_EQ(a->currentState(), "out");
    Frames(2, 0.05f);
    EXPECT_NEAR(alphas[a->gameObject()], 0.6f, 1e-4);
    Frames(4, 0.05f);
    EXPECT_EQ(a->currentState(), "hidden");
    EXPECT_FLOAT_EQ(alphas[a->gameObject()], 0.f);
}

TEST_F(AnimatorTest, AWindowHearsWhenItsClosingFadeStartsAndEnds) {
    auto fade = Shipped("Fade");
    Animator* a = Make(fade.get(), "Window");
    std::vector<std::string> heard;
    a->AddBehaviour<kw::StateCallbacks>(
        "out", [&](Animator&, const AnimatorStateInfo& i) { heard.push_back("start " + std::to_string(i.length)); },
        [&](Animator&, const AnimatorStateInfo& i) { heard.push_back(i.normalizedTime >= 1 ? "end" : "cut short"); });
    Frames(10, 0.05f);
    a->SetTrigger("Close");
    Frames(1, 0.05f);
    EXPECT_EQ(heard, (std::vector<std::string>{"start 0.250000"}));
    Frames(5, 0.05f);
    EXPECT_EQ(heard, (std::vector<std::string>{"start 0.250000", "end"}));
    EXPECT_EQ(a->currentState(), "hidden");
}

TEST_F(AnimatorTest, AlphaClipsFadeACanvasGroupBeforeAGraphic) {
    auto fade = Shipped("Fade");
    GameObject* window = GameObject::Create("Window", nullptr, kw::TransformKind::Rect);
    auto* group = window->AddComponent<kw::CanvasGroup>();
    auto* frame = window->AddComponent<kw::Graphic>();
    GameObject* icon = GameObject::Create("Icon", nullptr, kw::TransformKind::Rect);
    auto* image = icon->AddComponent<kw::Graphic>();
    image->color = {0.2f, 0.4f, 0.6f, 1.f};
    for (GameObject* go : {window, icon}) go->AddComponent<Animator>()->SetController(fade.get());

    EXPECT_FLOAT_EQ(group->alpha, 0.f);
    EXPECT_FLOAT_EQ(frame->color.a, 1.f) << "the group takes the fade, the graphic under it keeps its colour";
    EXPECT_FLOAT_EQ(image->color.a, 0.f);
    Frames(2, 0.05f);
    EXPECT_NEAR(group->alpha, 0.4f, 1e-4);
    EXPECT_NEAR(image->color.a, 0.4f, 1e-4);
    EXPECT_FLOAT_EQ(image->color.r, 0.2f) << "only the alpha moves";
}

}  // namespace
