/*
 * Runs a pooled effect from spawn to return: Life counts down, Clear stops the particles and
 * starts ClearDelay, and when that runs out the object goes back to the pool. Meanwhile the effect
 * copies its target's position and rotation, for good or until FollowDelay is spent.
 */
#include "src/res/EffectHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/particles/ParticleSystem.h"
#include "src/res/EffectManager.h"
#include "src/res/PoolManager.h"

namespace kindwater {

void EffectHandler::OnSpawn() {
    ClearDelay = 0;
    CacheIsFollow = isFollow;
    CacheLife = Life;
    CacheFollowDelay = FollowDelay;
}

// Update counts Life and FollowDelay down in place, so the values cached at spawn are put back for
// the next use.
void EffectHandler::OnRecycle() {
    isFollow = CacheIsFollow;
    Life = CacheLife;
    FollowDelay = CacheFollowDelay;
}

void EffectHandler::Uncount() {
    // Both recycling and destruction come through here; the flag keeps one effect from being
    // subtracted twice.
    if (!Counted) return;
    Counted = false;
    EffectManager::Instance()->OnEffectRecycle(path);
}

void EffectHandler::OnDestroy() { Uncount(); }

void EffectHandler::Clear() {
    for (auto* particles : gameObject()->GetComponents<kw::ParticleSystem>()) particles->Stop();
    Target = {};
    ClearDelay = ClearTime;
}

void EffectHandler::Update() {
    const float dt = kw::Time::deltaTime();
    // A Life of zero or less at spawn means no time limit.
    if (Life > 0) {
        Life -= dt;
        if (Life <= 0) Clear();
    }
    if (ClearDelay > 0) {
        ClearDelay -= dt;
        if (ClearDelay <= 0) {
            ClearDelay = 0;
            Uncount();
            PoolManager* pools = PoolManager::Instance();
            if (pools->Effect) pools->Effect->Recycle(gameObject());
            else kw::GameObject::Destroy(gameObject());
            return;
        }
    }
    kw::Transform* self = transform();
    if (isFollow) {
        kw::Transform* target = Target.Get();
        if (!target) {
            // Clear empties Target, so later frames land here again; without this test they would
            // restart ClearDelay and the effect would never be recycled.
            if (ClearDelay <= 0) Clear();
            return;
        }
        self->SetPosition(target->position());
        self->SetRotation(target->rotation());
    } else if (FollowDelay > 0 && Target) {
        FollowDelay -= dt;
        self->SetPosition(Target->position());
        self->SetRotation(Target->rotation());
    }
}

}  // namespace kindwater
