/*
 * Steps a particle system through fixed frame times and checks its particle counts, playing state
 * and drawn output. Most tests build a detached object through Make, which sets the emission
 * numbers before activation starts the effect. The canvas test builds its own objects and follows
 * the particles into the UI draw list and the pointer raycast.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleGraphic.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/UIRenderer.h"
#include "tests/support/EngineTest.h"

namespace {

using kw::GameObject;
using kw::ParticleSystem;

class ParticleSystemTest : public kwtest::EngineTest {
protected:
    // The object stays detached until the fields are set, because activation starts play and emits
    // the burst of 5 at once. With a rate of 10 per second and a life of 0.45 s, the later counts
    // follow from these values.
    ParticleSystem* Make(bool loop) {
        GameObject* go = GameObject::CreateDetached("Sparkle");
        ps = go->AddComponent<ParticleSystem>();
        renderer = go->AddComponent<kw::ParticleSystemRenderer>();
        ps->loop = loop;
        ps->duration = 1.f;
        ps->burstCount = 5;
        ps->rateOverTime = 10.f;
        ps->startLifetime = 0.45f;
        ps->maxParticles = 100;
        go->Activate();
        return ps;
    }
    ParticleSystem* ps = nullptr;
    kw::ParticleSystemRenderer* renderer = nullptr;
};

TEST_F(ParticleSystemTest, OneCycleEmitsBurstAndRateThenEndsWhenTheLastParticleDies) {
    Make(false);
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(10, 0.05f);  // 0.5 s: the burst has died, the rate made 5 that live
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(10, 0.05f);  // 1.0 s: emission over
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "the last particles still fly";
    // 11 frames are 0.55 s, longer than the 0.45 s that a particle born at the end of emission can
    // live.
    Frames(11, 0.05f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesDriftAwayAndFade) {
    Make(true);
    ps->startColor = {1, 1, 1, 0.8f};
    // Clears the burst from activation, so that Emit leaves exactly one particle to measure; Emit
    // works while the system is stopped.
    ps->Stop(true);
    ps->Emit(1);
    Frames(9, 0.025f);  // half of its life
    ASSERT_EQ(ps->particleCount(), 1);
    const auto& p = ps->particles().front();
    EXPECT_GT(p.position.Magnitude(), 0.f);
    // 9 frames of 0.025 s are 0.225 s, half of 0.45 s, so the alpha has gone from 0.8 to 0.4.
    EXPECT_NEAR(p.color.a, 0.4f, 1e-4);

    // Particle positions are relative to the object, so moving it afterwards shifts the quad by
    // the same amount.
    ps->transform()->SetLocalPosition({100, 200, 0});
    const auto quads = renderer->CollectQuads();
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_NEAR(quads[0].center.x, 100 + p.position.x, 1e-3);
    EXPECT_NEAR(quads[0].center.y, 200 + p.position.y, 1e-3);
}

TEST_F(ParticleSystemTest, StopKeepsOrClearsTheFlyingParticlesAndLoopsRunOn) {
    Make(true);
    Frames(60, 0.05f);  // three cycles
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);

    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    const int flying = ps->particleCount();
    EXPECT_GT(flying, 0);
    Frames(1, 0.05f);
    EXPECT_LE(ps->particleCount(), flying) << "no new particles after Stop";
    // With the frame before, 0.55 s have passed since Stop, so each remaining particle has
    // outlived its 0.45 s.
    Frames(10, 0.05f);
    EXPECT_FALSE(ps->isPlaying());

    ps->maxParticles = 3;
    ps->Play();
    EXPECT_EQ(ps->particleCount(), 3) << "the burst stops at the cap";
    Frames(10, 0.05f);
    EXPECT_LE(ps->particleCount(), 3);
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    ps->gameObject()->SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0) << "a hidden effect leaves nothing behind";
}

TEST_F(ParticleSystemTest, OnACanvasParticlesAreDrawnButNeverHitByThePointer) {
    kw::Screen::SetSize(1080, 1920);
    GameObject* canvas = GameObject::Create("Canvas", nullptr, kw::TransformKind::Rect);
    canvas->AddComponent<kw::Canvas>();
    canvas->AddComponent<kw::CanvasScaler>();
    GameObject* fx = GameObject::CreateDetached("Fx", kw::TransformKind::Rect);
    auto* system = fx->AddComponent<ParticleSystem>();
    // Set before activation, so the first draw list is empty and the 18 vertices come from Emit
    // alone: 3 particles of 6 vertices.
    system->playOnAwake = false;
    system->startSize = 10;
    fx->AddComponent<kw::ParticleSystemRenderer>();
    fx->Activate(canvas->transform());
    ASSERT_NE(fx->GetComponent<kw::ParticleGraphic>(), nullptr);

    kw::DrawList list;
    kw::UIRenderer::BuildDrawList(list);
    EXPECT_TRUE(list.vertices.empty());
    system->Emit(3);
    kw::UIRenderer::BuildDrawList(list);
    ASSERT_EQ(list.vertices.size(), 18u) << "two triangles per particle";
    // A fresh particle sits on the object: the screen centre, 10 units wide.
    EXPECT_NEAR(list.vertices[0].pos.x, 540 - 5, 1e-2);
    EXPECT_NEAR(list.vertices[2].pos.x, 540 + 5, 1e-2);

    std::vector<kw::GraphicHit> hits;
    // The point is the screen centre, right where the fresh particles lie, so an empty result
    // means they were passed over and not missed.
    kw::UIRenderer::RaycastAll({540, 960}, hits);
    EXPECT_TRUE(hits.empty());
}

}  // namespace
