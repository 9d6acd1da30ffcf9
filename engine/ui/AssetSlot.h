#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/data/AssetRef.h"

namespace kw {

// An asset a component names by path in its document, or is handed directly by code (an
// atlas sprite has no path of its own). Copies keep either, so a clone of a live object
// shows what the original shows. The path is resolved once, not every frame.
template <class T>
class AssetSlot {
public:
    T* Get() const {
        if (!m_looked) {
            m_object = m_asset.Get();
            m_looked = true;
        }
        return m_object.Get();
    }
    void Set(T* object) {
        m_object = object;
        m_looked = true;
        m_asset.SetPath(object && !object->path().empty() ? object->path() : std::string());
    }
    const std::string& path() const { return m_asset.path(); }
    void SetPath(std::string path) {
        m_asset.SetPath(std::move(path));
        m_object.Reset();
        m_looked = false;
    }
    // Whether something is set, by path or directly (it may be gone since).
    bool empty() const { return m_asset.empty() && !m_object.WasSet(); }

private:
    AssetRef<T> m_asset;
    mutable Ref<T> m_object;
    mutable bool m_looked = false;
};

}  // namespace kw
