#include "src/util/NodeUtils.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace kindwater {

void NodeUtils::ResetParent(kw::Transform* node, kw::Transform* parent) {
    if (!node) {
        kw::Log::Error("ResetParent: the node is null; nothing to attach");
        return;
    }
    // Every local value is set next, so the world placement need not be kept in between.
    node->SetParent(parent, false);
    node->SetLocalPosition(kw::Vec3::Zero());
    node->SetLocalScale(kw::Vec3::One());
    node->SetLocalRotation(kw::Quat::Identity());
}

void NodeUtils::ResetParent(kw::GameObject* node, kw::GameObject* parent) {
    ResetParent(node ? node->transform() : nullptr, parent ? parent->transform() : nullptr);
}

}  // namespace kindwater
