/*
 * Clones an object tree in two passes and then activates it. The first pass builds the objects and
 * components and records source and copy pairs in a CloneState; the second copies the registered
 * fields, using those pairs to redirect references. Activate comes last, so Awake sees finished
 * fields. The public functions and the component variant differ in what they look up and return
 * afterwards.
 */
#include "engine/data/Instantiate.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/CloneContext.h"
#include "engine/data/Registry.h"

namespace kw {

namespace {

struct PendingCopy {
    const TypeInfo* type;
    const Component* source;
    Component* target;
};

struct CloneState {
    explicit CloneState(Registry& r) : registry(r), ctx(r) {}
    Registry& registry;
    CloneContext ctx;
    std::vector<PendingCopy> copies;
    // A template holds a handful of component types: a short list beats the registry's map.
    std::vector<std::pair<const std::type_info*, const TypeInfo*>> types;

    // Compares addresses, which is cheaper than comparing type names. Should one type have two
    // type_info objects, the second simply gets an entry of its own. A null result is stored too,
    // so an unregistered type is looked up in the registry just once per clone.
    const TypeInfo* Find(const std::type_info& type) {
        for (const auto& [t, info] : types)
            if (t == &type) return info;
        const TypeInfo* info = registry.Find(type);
        types.emplace_back(&type, info);
        return info;
    }
};

// Copies one object and then its children, depth first, so a parent's copy exists before its
// children attach to it. Field values are left for the second pass, apart from the state set
// directly here.
GameObject* CopyStructure(const GameObject* src, Transform* parent, CloneState& st) {
    const Transform* srcTransform = src->transform();
    GameObject* dst = GameObject::CreateDetached(src->name(), srcTransform->IsRect() ? TransformKind::Rect : TransformKind::Plain);
    if (parent) dst->transform()->SetParent(parent, false);
    dst->SetTag(src->tag());
    dst->SetLayer(src->layer());
    if (!src->activeSelf()) dst->SetActive(false);
    st.ctx.Add(src, dst);

    for (const auto& owned : src->components()) {
        const Component* c = owned.get();
        // A component being destroyed gets neither a copy nor a mapping, which is one way for the
        // lookup in InstantiateComponent to find nothing.
        if (c->IsDestroying()) continue;
        const TypeInfo* type = st.Find(typeid(*c));
        Component* copy = nullptr;
        // The new object already has its transform, so this one is paired with it instead of being
        // created again.
        if (c == srcTransform) {
            copy = dst->transform();
        } else if (type && type->CanCreate()) {
            copy = dst->AddComponent(type->Create());
        } else {
            Log::Error("Instantiate: '", src->name(), "' has a component of type ", DemangledName(typeid(*c)),
                       ", which is not registered; the copy goes without it");
            continue;
        }
        if (!c->enabled()) copy->SetEnabled(false);
        st.ctx.Add(c, copy);
        // Only a transform can get here without a type: it is still mapped, but has no registered
        // fields to copy.
        if (type) st.copies.push_back({type, c, copy});
    }
    for (Transform* child : srcTransform->children()) CopyStructure(child->gameObject(), dst->transform(), st);
    return dst;
}

GameObject* CloneDetached(const GameObject* original, CloneState& st) {
    // Starting capacities, not limits.
    st.copies.reserve(256);
    st.ctx.Reserve(512);
    GameObject* root = CopyStructure(original, nullptr, st);
    // Every copy exists before any field is copied, so references can be remapped.
    st.ctx.Seal();
    for (const PendingCopy& p : st.copies)
        p.type->CopyFields(static_cast<const void*>(p.source), static_cast<void*>(p.target), st.ctx);
    // Only the root is renamed, "Panel" to "Panel(Clone)"; its children keep their names.
    root->SetName(original->name() + "(Clone)");
    return root;
}

}  // namespace

namespace detail {
Registry& DefaultRegistry() { return Registry::Instance(); }

Component* InstantiateComponent(Component* original, Transform* parent, Registry& registry) {
    if (!original) {
        Log::Error("Instantiate: the original component is null");
        return nullptr;
    }
    CloneState st(registry);
    GameObject* root = CloneDetached(original->gameObject(), st);
    // The whole object is cloned, and the context then tells which copy belongs to the requested
    // component. It has none if that component was skipped as unregistered or being destroyed; the
    // tree has not been handed to anyone yet, so it is destroyed here.
    auto* copy = static_cast<Component*>(st.ctx.Map(original));
    if (!copy) {
        GameObject::DestroyImmediate(root);
        return nullptr;
    }
    // Taken before Activate, since a raw pointer could not show that Awake had destroyed the
    // component.
    Ref<Component> ref(copy);
    root->Activate(parent);
    return ref.Get();
}
}  // namespace detail

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Instantiate(original, parent, Registry::Instance());
}

GameObject* Instantiate(GameObject* original, Transform* parent, Registry& registry) {
    if (!original) {
        Log::Error("Instantiate: the original object is null");
        return nullptr;
    }
    CloneState st(registry);
    GameObject* root = CloneDetached(original, st);
    // Awake may destroy the new object at once; hand back nothing then.
    Ref<GameObject> ref(root);
    root->Activate(parent);
    return ref.Get();
}

}  // namespace kw
