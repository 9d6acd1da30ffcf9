#pragma once

namespace kw {
class GameObject;
class Transform;
}  // namespace kw

namespace kindwater {

// Re-parenting of scene nodes.
class NodeUtils {
public:
    // Attaches node to parent and makes it sit exactly on it: local position zero, local
    // scale one, local rotation identity.
    static void ResetParent(kw::Transform* node, kw::Transform* parent);
    static void ResetParent(kw::GameObject* node, kw::GameObject* parent);
};

}  // namespace kindwater
