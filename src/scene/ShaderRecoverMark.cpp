/*
 * Passes its object to ShaderRecover on Awake; without a GameBase instance nothing happens.
 */
#include "src/scene/ShaderRecoverMark.h"

#include "src/core/GameBase.h"

namespace kindwater {

void ShaderRecoverMark::Awake() {
    if (GameBase* root = GameBase::Instance()) root->ShaderRecover(gameObject());
}

}  // namespace kindwater
