#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/data/FieldInfo.h"

namespace kw {

class Component;
class Registry;
class TypeInfo;

struct BoundField {
    const FieldInfo* field;
    const TypeInfo* owner;  // the type that declared the field
};

// A registered component type or plain value type: its name, its base and its fields.
// Instances are handled through a "handle": the Component* for components, the value's own
// address for plain values; Adjust turns a handle into a pointer to this type.
class TypeInfo {
public:
    enum class Kind { Component, Value };

    const std::string& name() const { return m_name; }
    std::type_index type() const { return m_type; }
    Kind kind() const { return m_kind; }
    bool IsComponent() const { return m_kind == Kind::Component; }
    const TypeInfo* base() const { return m_base; }
    bool IsA(const TypeInfo* other) const;

    // False for abstract types and for the transforms, which their object makes itself.
    bool CanCreate() const { return m_create != nullptr; }
    std::unique_ptr<Component> Create() const { return m_create(); }

    void* Adjust(void* handle) const { return m_adjust ? m_adjust(handle) : handle; }
    const void* Adjust(const void* handle) const { return Adjust(const_cast<void*>(handle)); }

    // Every field, the base's first, in registration order.
    const std::vector<BoundField>& Fields() const;
    const BoundField* FindField(std::string_view name) const;

    // Reads the fields named in the JSON object, in registration order; a key that is neither
    // a field nor one of reserved fails.
    bool ReadFields(void* handle, const nlohmann::json& object, ReadContext& ctx,
                    std::initializer_list<std::string_view> reserved = {}) const;
    void CopyFields(const void* source, void* target, CloneContext& ctx) const;
    // Every writable field, in registration order, as one JSON object.
    nlohmann::json WriteFields(const void* handle, const WriteContext& ctx) const;

private:
    friend class Registry;
    template <class T>
    friend class TypeBuilder;

    std::string m_name;
    std::type_index m_type = typeid(void);
    Kind m_kind = Kind::Component;
    const TypeInfo* m_base = nullptr;
    const Registry* m_registry = nullptr;
    std::unique_ptr<Component> (*m_create)() = nullptr;
    void* (*m_adjust)(void*) = nullptr;
    std::vector<std::unique_ptr<FieldInfo>> m_own;

    mutable std::vector<BoundField> m_flat;
    mutable std::unordered_map<std::string_view, size_t> m_flatIndex;
    mutable uint64_t m_flatGeneration = ~uint64_t{0};
    void Flatten() const;
};

// Names of an enum's values; numbers are accepted as well.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;
    const std::string* NameOf(int64_t value) const;
    bool ValueOf(std::string_view name, int64_t& out) const;
};

}  // namespace kw
