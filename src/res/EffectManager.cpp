#include "src/res/EffectManager.h"

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "src/res/EffectHandler.h"
#include "src/res/PoolManager.h"

namespace kindwater {

namespace {
// EffectNode is a canvas of its own on the main camera, in the same world as the windows'
// canvases: an effect played at a window's place shows there, over the normal windows. One
// played on a node draws with that node's window instead.
kw::Transform* MakeEffectNode(kw::Transform* parent) {
    auto* node = kw::GameObject::Create("EffectNode", parent, kw::TransformKind::Rect);
    kw::Transform* t = node->transform();
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(kw::Quat::Identity());
    auto* canvas = node->AddComponent<kw::Canvas>();
    canvas->sortingOrder = EffectManager::EffectSortingOrder;
    if (kw::Camera* camera = kw::Camera::main()) {
        canvas->renderMode = kw::RenderMode::ScreenSpaceCamera;
        canvas->worldCamera = camera;
    }
    // Fitted now: an effect placed in this frame must not move when the canvas is fitted later.
    canvas->FitToScreen();
    return t;
}
}  // namespace

kw::Routine EffectManager::Init(kw::Component* host) {
    co_await Manager::Init(host);
    EffectNode = kw::Ref<kw::Transform>(MakeEffectNode(host ? host->transform() : nullptr));
}

kw::Transform* EffectManager::Node() {
    if (!EffectNode) {
        // Played before Init (or after its node went with a scene): effects still need a home.
        kw::Transform* node = MakeEffectNode(nullptr);
        kw::GameObject::DontDestroyOnLoad(node->gameObject());
        EffectNode = kw::Ref<kw::Transform>(node);
    }
    return EffectNode.Get();
}

int32_t EffectManager::Count(const std::string& name) const {
    auto it = Effects.find(name);
    return it == Effects.end() ? 0 : it->second;
}

kw::GameObject* EffectManager::PlayEffect(const std::string& name, kw::Vec3 position, kw::Quat rotation, int32_t cap) {
    if (cap > 0 && Count(name) >= cap) return nullptr;
    PoolManager* pools = PoolManager::Instance();
    if (!pools->Effect) {
        kw::Log::Error("EffectManager: the Effect pool is not made yet (PoolManager.Init); ", name, " is not played");
        return nullptr;
    }
    kw::GameObject* effect = pools->Effect->Spawn(EffectPath + name);
    if (!effect) return nullptr;
    // Under the node with the template's own scale (a canvas's world scale is not the
    // effect's), then at the place asked for.
    effect->transform()->SetParent(Node(), false);
    effect->transform()->SetPosition(position);
    effect->transform()->SetRotation(rotation);
    auto* handler = effect->GetComponent<EffectHandler>();
    if (handler) handler->path = name;
    if (cap > 0) {
        ++Effects[name];
        if (handler) handler->Counted = true;
    }
    return effect;
}

kw::GameObject* EffectManager::PlayEffect(const std::string& name, kw::Transform* node, float degree, int32_t cap) {
    if (!node) return nullptr;
    kw::Quat rotation = node->rotation();
    if (degree != 0) {
        // The node's heading: the yaw of its forward axis, whatever its pitch and roll.
        const kw::Vec3 forward = rotation * kw::Vec3{0, 0, 1};
        const float yaw = std::atan2(forward.x, forward.z) * 57.29578f;
        rotation = kw::Quat::Euler(0, yaw + degree, 0);
    }
    return PlayEffect(name, node->position(), rotation, cap);
}

kw::GameObject* EffectManager::PlayEffectFollow(const std::string& name, kw::Transform* node, int32_t cap) {
    kw::Transform* at = node ? node : Node();
    kw::GameObject* effect = PlayEffect(name, at->position(), at->rotation(), cap);
    if (!effect) return nullptr;
    // Placed on the node itself: a UI node's canvas scale must not blow the effect up.
    kw::Transform* t = effect->transform();
    t->SetParent(at, false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalRotation(kw::Quat::Identity());
    return effect;
}

void EffectManager::Clear() {
    kw::Transform* node = EffectNode.Get();
    if (!node) return;
    const std::vector<kw::Transform*> children = node->children();
    for (size_t i = children.size(); i-- > 0;) kw::GameObject::Destroy(children[i]->gameObject());
}

void EffectManager::OnEffectRecycle(const std::string& name) {
    auto it = Effects.find(name);
    if (it != Effects.end() && it->second > 0) --it->second;
}

}  // namespace kindwater
