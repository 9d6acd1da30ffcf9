/*
 * Counts a dependency check down each frame, then hands its status to the waiting callback.
 */
#include "engine/services/FirebaseDependencyCheck.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace kw {

void FirebaseDependencyCheck::Update() {
    left -= Time::deltaTime();
    if (left > 0) return;
    // Moved out first, so a further Update before the object goes cannot answer twice.
    FirebaseApp::CheckDone answer = std::move(done);
    done = nullptr;
    GameObject::Destroy(gameObject());
    if (answer) answer(status);
}

}  // namespace kw
