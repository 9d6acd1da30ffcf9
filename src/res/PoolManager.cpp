#include "src/res/PoolManager.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace kindwater {
namespace {

// A second Init keeps pools whose storage still exists, with their idle objects.
void Make(std::unique_ptr<SceneObjectPool>& slot, const char* name, kw::Transform* root, int32_t limit) {
    if (slot && slot->node) return;
    slot = std::make_unique<SceneObjectPool>(name, root, limit);
}

}  // namespace

kw::Routine PoolManager::Init(kw::Component* host) {
    const kw::Ref<kw::Component> owner(host);
    co_await Manager<PoolManager>::Init(host);
    // A host gone during the wait leaves the pools at the scene root rather than nowhere.
    kw::Transform* root = owner ? owner->transform() : nullptr;
    Make(MessageTip, "MessageTip", root, MessageTipLimit);
    Make(FlyItem, "FlyItem", root, FlyItemLimit);
    Make(MeritTip, "MeritTip", root, MeritTipLimit);
    Make(Effect, "Effect", root, EffectLimit);
}

}  // namespace kindwater
