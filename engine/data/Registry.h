#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/data/FieldInfo.h"
#include "engine/data/TypeInfo.h"

namespace kw {

class Component;

// Names the registered base of a component type: registry.Component<Text>("Text", Base<Graphic>{}).
template <class B>
struct Base {};

template <class T>
class TypeBuilder;
template <class E>
class EnumBuilder;

// Every type that templates and scenes can hold: components with their base and serialised
// fields, plain values nested in fields, and enum names. Each library registers its types
// once from an explicit function (RegisterCoreTypes for the core); registering a type again
// returns the same entry, so repeated registration is harmless.
class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The process-wide registry; the core types are already in it.
    static Registry& Instance();

    template <class T>
    TypeBuilder<T> Component(std::string name);
    template <class T, class B>
    TypeBuilder<T> Component(std::string name, Base<B>);
    template <class T>
    TypeBuilder<T> Value(std::string name);
    template <class E>
    EnumBuilder<E> Enum(std::string name);

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& type) const;
    template <class T>
    const TypeInfo* Find() const { return Find(typeid(T)); }
    const EnumInfo* FindEnum(const std::type_info& type) const;

    // The name a C++ type goes by: the one it is registered under, or, for a type never
    // registered, its class name without namespaces ("PopInfoSystem"). The one way the game
    // names a type (a window's template, an aspect's key); the reference stays valid.
    const std::string& NameOf(const std::type_info& type) const;
    template <class T>
    const std::string& NameOf() const { return NameOf(typeid(T)); }

    // Changes whenever a type or field is added; caches compare against it.
    uint64_t generation() const { return m_generation; }

private:
    template <class T>
    friend class TypeBuilder;
    template <class E>
    friend class EnumBuilder;

    TypeInfo* AddType(std::string name, const std::type_info& type, TypeInfo::Kind kind, const TypeInfo* base,
                      std::unique_ptr<kw::Component> (*create)(), void* (*adjust)(void*));
    EnumInfo* AddEnum(std::string name, const std::type_info& type);
    template <class T>
    TypeBuilder<T> AddComponentType(std::string name, const TypeInfo* base);
    static void ReportMissingBase(const std::string& name, const std::type_info& base);
    void AddField(TypeInfo* type, std::unique_ptr<FieldInfo> field);

    uint64_t m_generation = 0;
    std::vector<std::unique_ptr<TypeInfo>> m_types;
    std::unordered_map<std::string, TypeInfo*> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
    // Lookups by type_info address: no name hashing on the instantiate path.
    mutable std::unordered_map<const std::type_info*, const TypeInfo*> m_fast;
    std::unordered_map<std::type_index, std::unique_ptr<EnumInfo>> m_enums;
    mutable std::unordered_map<std::type_index, std::string> m_plainNames;
};

template <class T>
class TypeBuilder {
public:
    TypeBuilder(Registry& registry, TypeInfo* type) : m_registry(&registry), m_type(type) {}

    // A data member of T (or of one of its bases). The member's type needs FieldTraits.
    template <class U, class M>
        requires std::is_base_of_v<U, T> && Serializable<M>  // else: not T's member, or no FieldTraits<M>
    TypeBuilder& Field(std::string name, M U::*member) {
        if (m_type) m_registry->AddField(m_type, std::make_unique<MemberField<T, M>>(std::move(name), static_cast<M T::*>(member)));
        return *this;
    }

    // State behind a getter and a setter, e.g. Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot).
    template <class G, class S>
    TypeBuilder& Property(std::string name, G getter, S setter) {
        using M = std::remove_cvref_t<std::invoke_result_t<G, const T&>>;
        static_assert(Serializable<M>, "no FieldTraits for this property's type");
        static_assert(!kDefersRead<M>, "references must be data members (Field), not properties");
        static_assert(std::is_invocable_v<S, T&, M>, "the setter does not take the getter's type");
        if (m_type) m_registry->AddField(m_type, std::make_unique<PropertyField<T, M, G, S>>(std::move(name), getter, setter));
        return *this;
    }

    // For types their object makes itself (the transforms): never listed among components.
    TypeBuilder& NoFactory() {
        if (m_type) m_type->m_create = nullptr;
        return *this;
    }

    const TypeInfo* info() const { return m_type; }

private:
    Registry* m_registry;
    TypeInfo* m_type;
};

template <class E>
class EnumBuilder {
public:
    explicit EnumBuilder(EnumInfo* info) : m_info(info) {}
    EnumBuilder& Value(std::string name, E value) {
        const auto v = static_cast<int64_t>(value);
        for (auto& [n, existing] : m_info->values)
            if (n == name) {
                existing = v;
                return *this;
            }
        m_info->values.emplace_back(std::move(name), v);
        return *this;
    }

private:
    EnumInfo* m_info;
};

namespace detail {
template <class T>
std::unique_ptr<Component> CreateComponent() {
    return std::make_unique<T>();
}
template <class T>
void* AdjustComponent(void* handle) {
    return static_cast<T*>(static_cast<Component*>(handle));
}
}  // namespace detail

template <class T>
TypeBuilder<T> Registry::AddComponentType(std::string name, const TypeInfo* base) {
    static_assert(std::is_base_of_v<kw::Component, T>, "components derive from kw::Component");
    std::unique_ptr<kw::Component> (*create)() = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) create = &detail::CreateComponent<T>;
    return TypeBuilder<T>(*this, AddType(std::move(name), typeid(T), TypeInfo::Kind::Component, base, create,
                                         &detail::AdjustComponent<T>));
}

template <class T>
TypeBuilder<T> Registry::Component(std::string name) {
    return AddComponentType<T>(std::move(name), nullptr);
}

template <class T, class B>
TypeBuilder<T> Registry::Component(std::string name, Base<B>) {
    static_assert(std::is_base_of_v<B, T>, "the base is not a base of this component");
    static_assert(std::is_base_of_v<kw::Component, B>, "a component's base is a component");
    const TypeInfo* base = Find(typeid(B));
    if (!base) ReportMissingBase(name, typeid(B));
    return AddComponentType<T>(std::move(name), base);
}

template <class T>
TypeBuilder<T> Registry::Value(std::string name) {
    static_assert(std::is_default_constructible_v<T>, "plain values are default constructible");
    return TypeBuilder<T>(*this, AddType(std::move(name), typeid(T), TypeInfo::Kind::Value, nullptr, nullptr, nullptr));
}

template <class E>
EnumBuilder<E> Registry::Enum(std::string name) {
    static_assert(std::is_enum_v<E>);
    return EnumBuilder<E>(AddEnum(std::move(name), typeid(E)));
}

}  // namespace kw

#include "engine/data/FieldTraits.h"
