#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

namespace kw {

class Component;
class Transform;
class Scene;

enum class TransformKind { Plain, Rect };

// A named node of a scene. It owns its Transform (always its first component) and its other
// components; its transform owns the child objects.
class GameObject final : public Object {
public:
    // Makes a live object at the root of the active scene (or under parent when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr,
                              TransformKind kind = TransformKind::Plain);
    // Makes an object that is in no scene and runs no lifecycle until Activate(): the state
    // of templates while they are being built.
    static GameObject* CreateDetached(std::string name, TransformKind kind = TransformKind::Plain);

    ~GameObject() override;

    const std::string& GetName() const override { return m_name; }
    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    Transform* transform() const { return m_transform; }
    Scene* scene() const;

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // False for detached objects (templates being built, prototypes): no lifecycle runs.
    bool IsLive() const { return m_live; }
    // Makes a detached tree live under parent (or at the active scene's root): every component
    // is woken and enabled, depth first, in order.
    void Activate(Transform* parent = nullptr);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T>
    T* GetComponent() const {
        for (auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
        return out;
    }

    // c as a T, or nullptr: a dynamic_cast remembered per dynamic type, since lookups by type
    // run for every component of every object they pass, many times a frame.
    template <class T>
    static T* ComponentCast(Component* c) {
        constexpr ptrdiff_t kNotAT = PTRDIFF_MIN;
        struct Seen {
            const std::type_info* type;
            ptrdiff_t offset;
        };
        thread_local std::vector<Seen> seen;
        const std::type_info* type = &typeid(*c);
        for (const Seen& s : seen)
            if (s.type == type)
                return s.offset == kNotAT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset);
        T* t = dynamic_cast<T*>(c);
        seen.push_back({type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotAT});
        return t;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Removes a component at once (OnDisable, OnDestroy); the transform cannot be removed.
    void RemoveComponent(Component* component);

    // The first active object with this name in the loaded scenes; "a/b/c" walks a path from
    // a root object.
    static GameObject* Find(std::string_view name);
    // Every root object of the loaded scenes, in scene order.
    static std::vector<GameObject*> LoadedRoots();
    // Every component of type T on active objects of the loaded scenes.
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (GameObject* root : LoadedRoots()) {
            auto part = root->GetComponentsInChildren<T>(includeInactive);
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        auto all = FindObjectsOfType<T>(includeInactive);
        return all.empty() ? nullptr : all.front();
    }

    // Marks for destruction at the end of the frame; a second call is ignored.
    static void Destroy(Object* obj);
    // Destroys at once: OnDisable, OnDestroy, children first, then the object.
    static void DestroyImmediate(Object* obj);
    static void DontDestroyOnLoad(GameObject* obj);

    bool IsMarkedForDestroy() const { return m_markedForDestroy; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;

    GameObject(std::string name, TransformKind kind);
    Component* Attach(std::unique_ptr<Component> component);
    void ActivateRecursive();
    void PropagateActive(bool parentActive);
    void DestroyTree();
    void DisableTree();
    void SetLiveRecursive(bool live);

    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_live = false;
    bool m_markedForDestroy = false;
    bool m_destroyed = false;
    Scene* m_scene = nullptr;  // set on roots; children read it through their root
    Transform* m_transform = nullptr;
    std::vector<std::unique_ptr<Component>> m_components;
};


template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : m_transform->children())
        if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    struct Walk {
        static void Run(const GameObject* go, bool inc, std::vector<T*>& out) {
            if (!inc && !go->activeInHierarchy()) return;
            for (auto& c : go->m_components)
                if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroying()) out.push_back(t);
            for (Transform* child : go->m_transform->children()) Run(child->gameObject(), inc, out);
        }
    };
    Walk::Run(this, includeInactive, out);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go; go = go->m_transform->parent() ? go->m_transform->parent()->gameObject() : nullptr) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* t = go->GetComponent<T>()) return t;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const { return m_gameObject->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return m_gameObject->GetComponentInParent<T>(includeInactive);
}

}  // namespace kw
