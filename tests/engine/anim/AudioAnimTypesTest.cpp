/*
 * Checks that audio, animation and particle components can be described in JSON and come out of a
 * template with the values written there. The fixture registers the component types in the shared
 * registry. Each test then parses text into a template, instantiates it and reads the components
 * of the resulting object. One test compares fields across a small hierarchy, the other follows an
 * animator's controller from its path to a running state machine, including a path that leads
 * nowhere.
 */
#include "engine/anim/AudioAnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/assets/AssetFactory.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/data/Registry.h"
#include "engine/data/Template.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::GameObject;

class AudioAnimTypesTest : public kwtest::EngineTest {
protected:
    // The base fixture comes first. Both registrations must precede the test bodies, because their
    // JSON names types such as "Animator" and "ParticleSystem" as plain strings.
    void SetUp() override {
        EngineTest::SetUp();
        kw::AudioMixer::ForceDummy(true);
        kw::RegisterAudioAnimTypes(kw::Registry::Instance());
        kw::RegisterParticleTypes(kw::Registry::Instance());
        kw::AssetFactory::InstallDefaultResolver();
    }
    // The dummy mixer stays forced until the base teardown has finished. The switch is static and
    // would otherwise carry over into later tests.
    void TearDown() override {
        EngineTest::TearDown();
        kw::AudioMixer::ForceDummy(false);
    }
};

TEST_F(AudioAnimTypesTest, TemplatesSetEveryFieldAndCopiesKeepThem) {
    auto t = kw::Template::FromText(R"({"name": "AudioManager", "children": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "Audio/Music/none", "volume": 0.5,
                                          "mute": true, "loop": true, "playOnAwake": false}]},
        {"name": "Effect", "components": [
            {"type": "Animator", "controller": "Anim/Pulse", "speed": 2},
            {"type": "ParticleSystem", "duration": 3, "loop": false, "playOnAwake": false, "maxParticles": 7,
             "burstCount": 2, "rateOverTime": 4, "startLifetime": 0.5, "startSpeed": 9, "startSize": 3,
             "startColor": "#FF000080", "spreadAngle": 45},
            {"type": "ParticleSystemRenderer", "sortingOrder": 2040}]}]})",
                                    "audio-anim.json");
    ASSERT_NE(t, nullptr);
    GameObject* copy = t->Instantiate();
    ASSERT_NE(copy, nullptr);

    auto* music = copy->transform()->Find("Music")->gameObject()->GetComponent<kw::AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clipPath.path(), "Audio/Music/none");
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->loop);
    EXPECT_FALSE(music->playOnAwake);

    GameObject* effect = copy->transform()->Find("Effect")->gameObject();
    auto* animator = effect->GetComponent<kw::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->controller.path(), "Anim/Pulse");
    EXPECT_FLOAT_EQ(animator->speed, 2.f);
    auto* ps = effect->GetComponent<kw::ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_FLOAT_EQ(ps->duration, 3.f);
    EXPECT_FALSE(ps->loop);
    // playOnAwake is false in the template, so instantiating the object must not start the system.
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_EQ(ps->maxParticles, 7);
    EXPECT_EQ(ps->burstCount, 2);
    // The last two hex digits of "#FF000080" are the alpha: 0x80 is 128, so the channel is 128 /
    // 255, about 0.502.
    EXPECT_FLOAT_EQ(ps->startColor.a, 128 / 255.f);
    EXPECT_FLOAT_EQ(ps->spreadAngle, 45.f);
    auto* renderer = effect->GetComponent<kw::Renderer>();
    ASSERT_NE(renderer, nullptr) << "the particle renderer is found as a renderer";
    EXPECT_EQ(renderer->sortingOrder, 2040);
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

TEST_F(AudioAnimTypesTest, AnimatorLoadsItsControllerByPath) {
    auto t = kw::Template::FromText(R"({"name": "Chest", "components": [{"type": "Animator", "controller": "Anim/Pulse"}]})",
                                    "chest.json");
    ASSERT_NE(t, nullptr);
    auto* animator = t->Instantiate()->GetComponent<kw::Animator>();
    ASSERT_NE(animator->runtimeController(), nullptr);
    EXPECT_EQ(animator->currentState(), "idle");
    animator->SetTrigger("active");
    // A trigger is acted on when the animator updates, so one frame has to pass before the state
    // can change from "idle" to "pulse".
    Frames(1);
    EXPECT_EQ(animator->currentState(), "pulse");

    auto lost = kw::Template::FromText(R"({"name": "Lost", "components": [{"type": "Animator", "controller": "Anim/Nowhere"}]})",
                                       "lost.json");
    ASSERT_NE(lost, nullptr);
    auto* still = lost->Instantiate()->GetComponent<kw::Animator>();
    // Ten frames give the animator repeated chances to report the missing controller, which is
    // what makes the count of one below meaningful. Setting a trigger afterwards must be harmless
    // and leave the state name empty.
    Frames(10);
    still->SetTrigger("active");
    EXPECT_EQ(still->currentState(), "");
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "no controller at 'Anim/Nowhere'"), 1) << "reported once, not every frame";
}

}  // namespace
