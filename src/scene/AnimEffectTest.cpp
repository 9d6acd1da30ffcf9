/*
 * Registers a key handler while the component is enabled and runs Fire() on each matching press.
 * The handler id in m_keyHandler ties OnEnable to OnDisable.
 */
#include "src/scene/AnimEffectTest.h"

#include "engine/core/Keyboard.h"
#include "engine/data/Instantiate.h"
#include "src/res/EffectHandler.h"

namespace kindwater {

void AnimEffectTest::OnEnable() {
    kw::Ref<AnimEffectTest> self(this);
    m_keyHandler = kw::Keyboard::AddKeyDownHandler([self](kw::Key key) {
        // The handler looks the component up again at each press and does nothing once it is gone.
        AnimEffectTest* test = self.Get();
        if (!test || key != kw::Key::M) return false;
        test->Fire();
        return true;
    });
}

void AnimEffectTest::OnDisable() {
    if (m_keyHandler) kw::Keyboard::RemoveHandler(m_keyHandler);
    // Zero means no handler, so a second OnDisable removes nothing.
    m_keyHandler = 0;
}

void AnimEffectTest::Fire() {
    if (kw::Animator* a = animator.Get()) {
        a->SetTrigger(trigger);
        // A trigger "Hit" also sets the float "Hit_f".
        a->SetFloat(trigger + "_f", static_cast<float>(index));
    }
    if (!Effect) return;
    kw::GameObject* made = kw::Instantiate(Effect.Get());
    if (!made) return;
    if (auto* handler = made->GetComponent<EffectHandler>()) {
        handler->FollowDelay = 0.3f;
        handler->Target = Node;
    }
}

}  // namespace kindwater
