#pragma once
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace kw {

// Base of every loaded asset. The asset system owns each asset; callers hold raw pointers for a
// call or a Ref<T> beyond it, which reads empty once the asset is unloaded.
class Asset : public Object {
public:
    explicit Asset(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const override { return m_name; }
    const std::string& name() const { return m_name; }
    // The asset path it was loaded as ("System/UI/MainUI"); empty for parts of another asset.
    const std::string& path() const { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

private:
    std::string m_name;
    std::string m_path;
};

}  // namespace kw
