#pragma once
#include <type_traits>
#include <typeindex>

#include "engine/assets/Asset.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"

namespace kw {

// Views a loaded asset as T: the asset itself, a template's prototype object (T = GameObject),
// or a texture's first sprite (T = Sprite). nullptr when it is none of these.
template <class T>
T* AssetCast(Object* obj) {
    if (!obj) return nullptr;
    if (auto* t = dynamic_cast<T*>(obj)) return t;
    if constexpr (std::is_base_of_v<T, GameObject>) {
        if (auto* tmpl = dynamic_cast<TemplateAsset*>(obj)) return tmpl->root();
    }
    if constexpr (std::is_same_v<T, Sprite>) {
        if (auto* tex = dynamic_cast<Texture*>(obj); tex && !tex->sprites().empty()) return tex->sprites().front().get();
    }
    return nullptr;
}

// The same for a type known at run time (asset references of templates): the object itself
// when no view applies; the caller checks the type.
inline Object* AssetCastTo(Object* obj, std::type_index type) {
    if (!obj) return nullptr;
    if (type == typeid(GameObject))
        if (auto* tmpl = dynamic_cast<TemplateAsset*>(obj)) return tmpl->root();
    if (type == typeid(Sprite))
        if (auto* tex = dynamic_cast<Texture*>(obj); tex && !tex->sprites().empty()) return tex->sprites().front().get();
    return obj;
}

}  // namespace kw
