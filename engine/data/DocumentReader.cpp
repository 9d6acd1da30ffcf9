/*
 * Turns JSON text into detached object trees. The text is parsed, ReadObjectAt creates the objects
 * depth first as it reads, and references are resolved after the trees are complete, since a path
 * may name an object further on in the text. One ReadContext runs through it all, holding the
 * error, while its scopes follow the place in the document. A document is taken whole or not at
 * all: on failure the objects built so far are destroyed.
 */
#include "engine/data/DocumentReader.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"

namespace kw {

namespace {

using nlohmann::json;

constexpr std::string_view kObjectKeys[] = {"name", "active", "tag", "layer", "rect", "transform", "components", "children"};
// Deeper than any real layout; guards the reader's recursion against hostile input.
constexpr int kMaxDepth = 128;

// Made from a Component pointer and not the concrete type, so both ReadFields calls pass the same
// base address; under multiple inheritance the two could differ.
void* Handle(Component* c) { return static_cast<void*>(c); }

const TypeInfo* ComponentType(const json& type, ReadContext& ctx) {
    ReadContext::Scope scope(ctx, "type");
    // The comma drops Fail's result, so the function can report and return null in one statement.
    if (!type.is_string()) return ctx.Fail("expected a component type name"), nullptr;
    const std::string& name = type.get_ref<const std::string&>();
    const TypeInfo* info = ctx.registry().Find(name);
    if (!info) return ctx.Fail("unknown component type '" + name + "'"), nullptr;
    if (!info->IsComponent()) return ctx.Fail("'" + name + "' is a value type, not a component"), nullptr;
    // Catches RectTransform too, through its registered base. The check is skipped when Transform
    // itself isn't registered.
    if (const TypeInfo* transform = ctx.registry().Find<Transform>(); transform && info->IsA(transform))
        return ctx.Fail("the transform's fields go under the object's \"transform\""), nullptr;
    if (!info->CanCreate()) return ctx.Fail("'" + name + "' is abstract: name a concrete type"), nullptr;
    return info;
}

bool ReadComponent(const json& j, ReadContext& ctx, GameObject* go) {
    if (!j.is_object()) return ctx.Fail("expected a component object");
    auto type = j.find("type");
    if (type == j.end()) return ctx.Fail("a component needs a \"type\"");
    const TypeInfo* info = ComponentType(*type, ctx);
    if (!info) return false;
    // Attached before its fields are read, so a component that fails halfway belongs to the object
    // and goes when that is destroyed.
    Component* c = go->AddComponent(info->Create());
    if (auto enabled = j.find("enabled"); enabled != j.end()) {
        ReadContext::Scope scope(ctx, "enabled");
        if (!enabled->is_boolean()) return ctx.Fail("expected true or false");
        c->SetEnabled(enabled->get<bool>());
    }
    // Both keys were handled here, so they are named as keys outside the type's own fields.
    return info->ReadFields(Handle(c), j, ctx, {"type", "enabled"});
}

template <class T>
bool ReadKey(const json& obj, std::string_view key, ReadContext& ctx, T& out) {
    auto it = obj.find(key);
    // A missing key is no error and leaves out as it was, so callers put the default there first.
    if (it == obj.end()) return true;
    ReadContext::Scope scope(ctx, key);
    return FieldTraits<T>::Read(out, *it, ctx);
}

// Builds the object under parent (or as a root); out is set as soon as the object exists so
// the caller can destroy a half-read root.
bool ReadObjectAt(const json& j, ReadContext& ctx, Transform* parent, bool parentRect, int depth, GameObject*& out) {
    out = nullptr;
    // The root has depth 0, so 129 levels pass and the 130th fails.
    if (depth > kMaxDepth) return ctx.Fail("objects are nested too deeply");
    if (!j.is_object()) return ctx.Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto k : kObjectKeys) known = known || k == it.key();
        // An error rather than a skip, so that a misspelt key is noticed.
        if (!known) {
            ReadContext::Scope scope(ctx, it.key());
            return ctx.Fail("unknown key '" + it.key() +
                            "' (an object has name, active, tag, layer, rect, transform, components, children)");
        }
    }
    std::string name = "GameObject";
    // Children take the parent's kind unless they say otherwise; roots start as plain.
    bool rect = parentRect;
    // Read ahead of the other keys, whatever their order in the text, because the object can't be
    // created without its name and transform kind.
    if (!ReadKey(j, "name", ctx, name) || !ReadKey(j, "rect", ctx, rect)) return false;

    GameObject* go = GameObject::CreateDetached(std::move(name), rect ? TransformKind::Rect : TransformKind::Plain);
    // Attached at once, so a failure further down leaves a single tree for the caller to destroy.
    // World placement is not kept, as the document's transform values are local.
    if (parent) go->transform()->SetParent(parent, false);
    out = go;

    bool active = true;
    // Starting from the object's own tag and layer means a missing key writes back the same value.
    std::string tag = go->tag();
    int layer = go->layer();
    if (!ReadKey(j, "active", ctx, active) || !ReadKey(j, "tag", ctx, tag) || !ReadKey(j, "layer", ctx, layer))
        return false;
    if (!active) go->SetActive(false);
    go->SetTag(std::move(tag));
    go->SetLayer(layer);

    if (auto t = j.find("transform"); t != j.end()) {
        ReadContext::Scope scope(ctx, "transform");
        if (!t->is_object()) return ctx.Fail("expected an object of transform fields");
        Transform* transform = go->transform();
        // Looked up by the dynamic type, so a rect object accepts the RectTransform fields and a
        // plain one does not.
        const TypeInfo* info = ctx.registry().Find(typeid(*transform));
        if (!info) return ctx.Fail("the transform types are not registered (RegisterCoreTypes)");
        if (!info->ReadFields(Handle(go->transform()), *t, ctx)) return false;
    }
    if (auto comps = j.find("components"); comps != j.end()) {
        ReadContext::Scope scope(ctx, "components");
        if (!comps->is_array()) return ctx.Fail("expected an array of components");
        for (size_t i = 0; i < comps->size(); ++i) {
            ReadContext::Scope item(ctx, i);
            if (!ReadComponent((*comps)[i], ctx, go)) return false;
        }
    }
    if (auto children = j.find("children"); children != j.end()) {
        ReadContext::Scope scope(ctx, "children");
        if (!children->is_array()) return ctx.Fail("expected an array of objects");
        for (size_t i = 0; i < children->size(); ++i) {
            ReadContext::Scope item(ctx, i);
            GameObject* child = nullptr;
            // The child pointer isn't needed afterwards: the child already hangs under this
            // object.
            if (!ReadObjectAt((*children)[i], ctx, go->transform(), rect, depth + 1, child)) return false;
        }
    }
    return true;
}

// An empty path gives the starting object. For "a/b" the first child named a is entered, then its
// child b; a missing step gives null.
GameObject* FindChildPath(GameObject* from, std::string_view path) {
    GameObject* at = from;
    while (at && !path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        GameObject* next = nullptr;
        for (Transform* child : at->transform()->children())
            if (child->gameObject()->name() == step) {
                next = child->gameObject();
                break;
            }
        at = next;
    }
    return at;
}

bool IsRootPath(std::string_view path) { return path.empty() || path == "."; }

bool Parse(std::string_view text, const std::string& file, json& out) {
    try {
        out = json::parse(text.begin(), text.end());
        return true;
    } catch (const json::exception& e) {
        Log::Error(file, ": invalid JSON: ", e.what());
        return false;
    }
}

void DestroyAll(std::vector<GameObject*>& roots) {
    for (GameObject* go : roots)
        if (go) GameObject::DestroyImmediate(go);
    // Emptied so the caller isn't left holding pointers to destroyed objects.
    roots.clear();
}

}  // namespace

GameObject* DocumentReader::ReadObject(std::string_view text, const std::string& file, Registry& registry) {
    json doc;
    if (!Parse(text, file, doc)) return nullptr;
    ReadContext ctx(registry, file);
    GameObject* root = nullptr;
    bool ok = ReadObjectAt(doc, ctx, nullptr, false, 0, root);
    // The lambda copies root, which works because ReadObjectAt has set it by now. After a failed
    // read the references are not tried at all.
    ok = ok && ctx.ResolveRefs([root](std::string_view path) {
        return IsRootPath(path) ? root : FindChildPath(root, path);
    });
    if (ok) return root;
    Log::Error(ctx.error());
    // Null when the failure came before the object was created, for instance at an unknown key of
    // the root.
    if (root) GameObject::DestroyImmediate(root);
    return nullptr;
}

bool DocumentReader::ReadObjectList(std::string_view text, const std::string& file, Registry& registry,
                                    std::vector<GameObject*>& roots) {
    // Old entries are dropped, not destroyed; the list is purely output.
    roots.clear();
    json doc;
    if (!Parse(text, file, doc)) return false;
    ReadContext ctx(registry, file);
    // Fail gives false, so a document that isn't an array skips the loop and ends in the error
    // branch.
    bool ok = doc.is_array() || ctx.Fail("expected an array of root objects");
    for (size_t i = 0; ok && i < doc.size(); ++i) {
        ReadContext::Scope item(ctx, i);
        GameObject* root = nullptr;
        ok = ReadObjectAt(doc[i], ctx, nullptr, false, 0, root);
        // Added even when its read failed, so that DestroyAll reaches the half-built root as well.
        if (root) roots.push_back(root);
    }
    // Runs once all roots exist, so a reference may cross from one root to another.
    ok = ok && ctx.ResolveRefs([&roots](std::string_view path) -> GameObject* {
        // An empty path or "." is clear with a single root; with several it resolves to null.
        if (IsRootPath(path)) return roots.size() == 1 ? roots.front() : nullptr;
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        const std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Here a path starts with a root's name: with roots A and B, "B/x" finds x under B. If two
        // roots share a name, the first one is searched and the second is not.
        for (GameObject* root : roots)
            if (root->name() == first) return FindChildPath(root, rest);
        return nullptr;
    });
    if (ok) return true;
    Log::Error(ctx.error());
    DestroyAll(roots);
    return false;
}

}  // namespace kw
