#pragma once
#include <string>

#include "engine/core/Object.h"

namespace kw {

// Base of every loaded asset. The asset system owns each asset; callers hold raw pointers for a
// call or a Ref<T> beyond it, which reads empty once the asset is unloaded.
class Asset : public Object {
public:
    explicit Asset(std::string name) : m_name(std::move(name)) {}
    const std::string& GetName() const override { return m_name; }
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

}  // namespace kw
