#pragma once
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"
#include "engine/data/AssetResolver.h"

namespace kw {

// A field that names an asset by its path and loads it on first use. The loaded asset is
// remembered weakly, so an unloaded asset is looked up again rather than left dangling.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    bool empty() const { return m_path.empty(); }
    void SetPath(std::string path) {
        m_path = std::move(path);
        m_cache.Reset();
    }

    // The asset, or nullptr when the path is empty, nothing resolves it or it is not a T.
    T* Get() const {
        static_assert(std::is_base_of_v<Object, T>, "assets are Objects");
        if (m_path.empty()) return nullptr;
        if (Object* cached = m_cache.Get()) return static_cast<T*>(cached);
        T* asset = dynamic_cast<T*>(AssetResolver::Resolve(m_path, typeid(T)));
        m_cache = Ref<Object>(static_cast<Object*>(asset));
        return asset;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const AssetRef& o) const { return m_path == o.m_path; }

private:
    std::string m_path;
    mutable Ref<Object> m_cache;
};

}  // namespace kw
