#include "src/scene/Mover.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace kindwater {

void Mover::Awake() { turn = kw::Random::Range(turnMin, turnMax); }

void Mover::Update() {
    const float dt = kw::Time::deltaTime();
    kw::Transform* t = transform();
    switch (type) {
        case moverType::normal: {
            // The world forward step is read in the object's own axes, as the scenes were tuned.
            const kw::Quat r = t->rotation();
            const kw::Vec3 step = (r * kw::Vec3{0, 0, 1}) * (speed * dt);
            t->SetPosition(t->position() + r * step);
            t->SetLocalRotation(t->localRotation() * kw::Quat::AngleAxis(turn * dt, {0, 1, 0}));
            break;
        }
        case moverType::follow:
            if (target) t->SetPosition(target->position());
            break;
    }
}

}  // namespace kindwater
