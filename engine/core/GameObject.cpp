/*
 * Builds, switches and takes apart the tree of game objects. An object owns its components, the
 * first of them its transform, and through that transform its children. Live objects get their
 * hooks as they become active in the hierarchy, while detached ones stay silent until Activate.
 * Destroy only queues; the Engine later calls DestroyImmediate, which runs OnDisable over an
 * active tree, then OnDestroy, and then frees it. Hooks may change the tree during a walk, so
 * m_awoken and m_enableCalled are set before the hook they stand for, and the state is read again
 * after it.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace kw {

// The transform goes in as the first component, and m_transform is a plain pointer to it. The
// object is not live yet: Create or Activate sees to that.
GameObject::GameObject(std::string name, TransformKind kind) : m_name(std::move(name)) {
    std::unique_ptr<Transform> t;
    if (kind == TransformKind::Rect) t = std::make_unique<RectTransform>();
    else t = std::make_unique<Transform>();
    t->m_gameObject = this;
    m_transform = t.get();
    m_components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children are owned through the transform; the bookkeeping was done by DestroyImmediate.
    std::vector<Transform*> children = m_transform->m_children;
    for (Transform* c : children) delete c->gameObject();
    InvalidateRefs();
}

GameObject* GameObject::Create(std::string name, Transform* parent, TransformKind kind) {
    auto* go = new GameObject(std::move(name), kind);
    go->m_live = true;
    if (parent) {
        // A child made under a detached parent stays detached as well, so its components do not
        // wake until Activate reaches the tree.
        go->m_live = parent->gameObject()->m_live;
        parent->m_children.push_back(go->m_transform);
        go->m_transform->m_parent = parent;
        RectTransform::MarkShapeChanged();
        go->m_transform->MarkLayoutDirty();
    } else {
        SceneManager::EnsureActiveScene()->AddRoot(go);
    }
    Transform::MarkTreeChanged();
    return go;
}

// The new object is in no scene, so it belongs to the caller until Activate puts it under a parent
// or among a scene's roots.
GameObject* GameObject::CreateDetached(std::string name, TransformKind kind) {
    return new GameObject(std::move(name), kind);
}

Scene* GameObject::scene() const {
    const GameObject* go = this;
    while (go->m_transform->m_parent) go = go->m_transform->m_parent->gameObject();
    // The scene is read from the root alone, so moving a tree to another scene needs no change in
    // its children.
    return go->m_scene;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* go = this; go;) {
        if (!go->m_activeSelf) return false;
        Transform* p = go->m_transform->m_parent;
        go = p ? p->gameObject() : nullptr;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (m_activeSelf == value) return;
    m_transform->MarkLayoutDirty();
    if (!m_live) {
        m_activeSelf = value;
        Transform::MarkTreeChanged();
        return;
    }
    // Under an inactive parent nothing changes in effect, so the flag is stored without calling
    // hooks; the parent's own activation reads it later.
    const bool parentActive = !m_transform->m_parent || m_transform->m_parent->gameObject()->activeInHierarchy();
    if (!parentActive) {
        m_activeSelf = value;
        Transform::MarkTreeChanged();
        return;
    }
    if (value) {
        // Set before the walk, because ActivateRecursive turns back at an object whose own flag is
        // off.
        m_activeSelf = true;
        Transform::MarkTreeChanged();
        ActivateRecursive();
    } else {
        // Runs while the flag is still on, because DisableTree turns back at an object that is
        // already off. An OnDisable hook therefore still finds m_activeSelf true.
        DisableTree();
        m_activeSelf = false;
        Transform::MarkTreeChanged();
    }
}

void GameObject::ActivateRecursive() {
    if (!m_activeSelf || m_destroyed || !m_live) return;
    // Index loop: a hook may add components or children while we walk.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c == m_transform || c->m_destroying) continue;
        // Awake runs even for a disabled component, once in its life; being enabled matters just
        // for the step after it.
        if (!c->m_awoken) {
            c->m_awoken = true;
            c->Awake();
            if (!m_activeSelf || m_destroyed) return;
        }
        if (c->m_enabled && !c->m_enableCalled && !c->m_destroying) {
            c->m_enableCalled = true;
            Engine::RegisterEnabled(c);
            c->OnEnable();
            if (!m_activeSelf || m_destroyed) return;
        }
    }
    std::vector<Transform*> children = m_transform->m_children;
    for (Transform* t : children) {
        if (t->m_parent != m_transform) continue;
        t->gameObject()->ActivateRecursive();
    }
}

// Leaves m_awoken and m_started as they are, so switching the object on again brings OnEnable but
// no second Awake or Start.
void GameObject::DisableTree() {
    if (!m_activeSelf) return;  // already inactive below here
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (c == m_transform) continue;
        // Done outside the test below, because StartRoutine asks for an active object but not for
        // an enabled component, so a disabled one may have routines running.
        c->StopAllRoutines();
        if (c->m_enableCalled) {
            c->m_enableCalled = false;
            Engine::UnregisterEnabled(c);
            c->OnDisable();
        }
    }
    std::vector<Transform*> children = m_transform->m_children;
    for (Transform* t : children) {
        if (t->m_parent != m_transform) continue;
        t->gameObject()->DisableTree();
    }
}

void GameObject::SetLiveRecursive(bool live) {
    m_live = live;
    for (Transform* t : m_transform->m_children) t->gameObject()->SetLiveRecursive(live);
}

void GameObject::Activate(Transform* parent) {
    if (m_live) return;
    if (parent) {
        m_transform->SetParent(parent, false);
    } else if (!m_transform->m_parent) {
        SceneManager::EnsureActiveScene()->AddRoot(this);
    }
    // The whole tree must be marked live first, since ActivateRecursive turns back at an object
    // that is not.
    SetLiveRecursive(true);
    Transform::MarkTreeChanged();
    if (activeInHierarchy()) ActivateRecursive();
}

// Takes ownership of the component. A transform is refused with null and freed, as the object
// already has one. On a live, active object Awake and OnEnable run before this returns; otherwise
// they wait for ActivateRecursive.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("GameObject '", m_name, "' already has a transform; make the object with the kind it needs");
        return nullptr;
    }
    c->m_gameObject = this;
    // In the list before Awake is called, so that the hook can already find its component on the
    // object.
    m_components.push_back(std::move(component));
    Transform::MarkTreeChanged();
    m_transform->MarkLayoutDirty();
    if (m_live && !m_destroyed && activeInHierarchy()) {
        c->m_awoken = true;
        c->Awake();
        // Awake may have switched the component or its object off, so both are tested again.
        if (c->m_enabled && !c->m_enableCalled && !c->m_destroying && activeInHierarchy()) {
            c->m_enableCalled = true;
            Engine::RegisterEnabled(c);
            c->OnEnable();
        }
    }
    return c;
}

void GameObject::RemoveComponent(Component* component) {
    if (!component || component == m_transform) return;
    auto it = std::find_if(m_components.begin(), m_components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == component; });
    if (it == m_components.end()) return;
    // Set before the hooks, so that from here on StartRoutine refuses the component, SetEnabled
    // calls no hooks for it and Destroy does not queue it.
    component->m_destroying = true;
    Transform::MarkTreeChanged();
    m_transform->MarkLayoutDirty();
    component->StopAllRoutines();
    if (component->m_enableCalled) {
        component->m_enableCalled = false;
        Engine::UnregisterEnabled(component);
        component->OnDisable();
    }
    // OnDestroy pairs with Awake: a component that never woke is removed without it.
    if (component->m_awoken) component->OnDestroy();
    component->InvalidateRefs();
    // Look again: OnDestroy may have changed the list.
    it = std::find_if(m_components.begin(), m_components.end(),
                      [&](const std::unique_ptr<Component>& p) { return p.get() == component; });
    if (it != m_components.end()) m_components.erase(it);
}

GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    const auto slash = name.find('/');
    for (Scene* scene : SceneManager::LoadedScenes()) {
        for (GameObject* root : scene->roots()) {
            if (slash != std::string_view::npos) {
                // With a slash, the first part must name an active root and the rest is looked up
                // below it: A/B/C takes root A and asks its transform for B/C.
                if (root->m_name != name.substr(0, slash) || !root->activeInHierarchy()) continue;
                Transform* t = root->m_transform->Find(name.substr(slash + 1));
                if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
                continue;
            }
            struct Walk {
                static GameObject* Run(GameObject* go, std::string_view n) {
                    // Testing the object's own flag is enough, since the walk comes down from the
                    // root and has already turned back at an inactive parent. A parent is matched
                    // before its children.
                    if (!go->m_activeSelf) return nullptr;
                    if (go->m_name == n) return go;
                    for (Transform* c : go->m_transform->m_children)
                        if (GameObject* f = Run(c->gameObject(), n)) return f;
                    return nullptr;
                }
            };
            if (GameObject* f = Walk::Run(root, name)) return f;
        }
    }
    return nullptr;
}

// Gathers the roots into a new list, so adding or removing roots later does not disturb a caller's
// loop over it.
std::vector<GameObject*> GameObject::LoadedRoots() {
    std::vector<GameObject*> out;
    for (Scene* scene : SceneManager::LoadedScenes())
        out.insert(out.end(), scene->roots().begin(), scene->roots().end());
    return out;
}

void GameObject::Destroy(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        if (go->m_markedForDestroy || go->m_destroyed) return;
        go->m_markedForDestroy = true;
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        // No mark is set on a component here, so asking twice in a frame queues it twice;
        // FlushDestroyed passes over a reference that has become empty.
        if (c->m_destroying) return;
        if (c == c->gameObject()->m_transform) {
            Log::Error("A transform cannot be destroyed on its own; destroy its GameObject instead");
            return;
        }
    }
    Engine::QueueDestroy(obj);
}

// Calls OnDestroy on an object before its children and frees nothing. References are cut on the
// way back up, so a child's OnDestroy can still reach its parents through theirs.
void GameObject::DestroyTree() {
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        c->m_destroying = true;
        Transform::MarkTreeChanged();
        if (c == m_transform) continue;
        if (c->m_awoken) c->OnDestroy();
    }
    std::vector<Transform*> children = m_transform->m_children;
    for (Transform* t : children) t->gameObject()->DestroyTree();
    for (auto& c : m_components) c->InvalidateRefs();
    InvalidateRefs();
}

void GameObject::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* c = dynamic_cast<Component*>(obj)) {
        if (c->gameObject()) c->gameObject()->RemoveComponent(c);
        return;
    }
    auto* go = dynamic_cast<GameObject*>(obj);
    if (!go || go->m_destroyed) return;
    // Set first, so that a hook which destroys the same object again returns at once, and an
    // activation walk under way stops here.
    go->m_destroyed = true;
    if (go->m_live && go->activeInHierarchy()) go->DisableTree();
    else {
        // Routines may still be bound to components of an inactive object.
        for (auto& c : go->m_components) c->StopAllRoutines();
    }
    go->DestroyTree();
    // Taken out of the parent's list before the memory goes, or the parent would keep a pointer to
    // a freed child. The delete then frees the children through the destructor.
    go->m_transform->DetachFromParent();
    delete go;
}

// Moves the whole tree, since scenes hold roots: for an object deep in a hierarchy, its topmost
// parent is moved and takes everything below along. A root already there is left alone.
void GameObject::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    GameObject* root = obj;
    while (root->m_transform->m_parent) root = root->m_transform->m_parent->gameObject();
    Scene* target = SceneManager::DontDestroyOnLoadScene();
    if (root->m_scene == target) return;
    if (root->m_scene) root->m_scene->RemoveRoot(root);
    target->AddRoot(root);
}

}  // namespace kw
