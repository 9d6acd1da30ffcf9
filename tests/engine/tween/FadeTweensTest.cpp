/*
 * Fades a canvas group, an image and an audio source on one object side by side, then reverses the
 * image's fade while it is still running.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/tween/FadeTweens.h"
#include "engine/ui/Image.h"
#include "tests/support/EngineTest.h"

namespace {

class FadeTweensTest : public kwtest::EngineTest {};

TEST_F(FadeTweensTest, GroupsGraphicsAndSourcesFadeOverTheirTime) {
    kw::AudioMixer::ForceDummy(true);
    auto* go = kw::GameObject::Create("Faded", nullptr, kw::TransformKind::Rect);
    auto* group = go->AddComponent<kw::CanvasGroup>();
    auto* image = go->AddComponent<kw::Image>();
    auto* source = go->AddComponent<kw::AudioSource>();
    kw::DOFade(group, 0.f, 0.5f);
    kw::DOFade(image, 0.f, 1.f);
    kw::DOFade(source, 0.f, 1.f);
    // The group's half-second fade is over by now, while the one-second fades of image and source
    // are half way from 1 to 0.
    Frames(15, 1.f / 30);  // 0.5 s
    EXPECT_NEAR(group->alpha, 0.f, 1e-5f);
    EXPECT_NEAR(image->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(source->volume(), 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(image->color.r, 1.f) << "only the alpha moves";

    kw::DOFade(image, 1.f, 0.5f);  // replaces the running fade
    Frames(15, 1.f / 30);
    EXPECT_NEAR(image->color.a, 1.f, 1e-3f);
    kw::AudioMixer::ForceDummy(false);
}

}  // namespace
