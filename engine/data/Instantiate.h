#pragma once
#include <type_traits>

namespace kw {

class Component;
class GameObject;
class Registry;
class Transform;

// Copies original's tree (a template's prototype or a live object) through the registry:
// every registered field of every component, references into the tree pointed at the copy,
// references outside it kept. The copy's root is named "<name>(Clone)" and is then made
// live under parent (or at the active scene's root), so Awake and OnEnable see every field.
// Components of unregistered types are left out, with an error.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, Transform* parent, Registry& registry);

namespace detail {
Component* InstantiateComponent(Component* original, Transform* parent, Registry& registry);
Registry& DefaultRegistry();
}  // namespace detail

// Copies the component's object and returns the copy's matching component.
template <class C, class = std::enable_if_t<std::is_base_of_v<Component, C>>>
C* Instantiate(C* original, Transform* parent = nullptr) {
    return static_cast<C*>(detail::InstantiateComponent(original, parent, detail::DefaultRegistry()));
}

}  // namespace kw
