#pragma once
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kw {

class ReadContext;
class CloneContext;
class WriteContext;

// How one kind of value is read from JSON and copied between instances. Specialise it to add
// a field kind; every specialisation provides
//   static bool Read(T& out, const nlohmann::json& value, ReadContext& ctx);  // ctx.Fail on error
//   static void Copy(const T& source, T& target, CloneContext& ctx);
// and may set `static constexpr bool kDefersRead = true` when Read keeps the address of out
// for later (references, resolved once the whole document is read). A kind that tools write
// back out (the formatter compares values through it) also provides
//   static nlohmann::json Write(const T& value, const WriteContext& ctx);
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
concept Serializable = requires(T& out, const T& in, const nlohmann::json& j, ReadContext& r, CloneContext& c) {
    { FieldTraits<T>::Read(out, j, r) } -> std::same_as<bool>;
    FieldTraits<T>::Copy(in, out, c);
};

template <class T>
constexpr bool kDefersRead = requires { requires FieldTraits<T>::kDefersRead; };

template <class T>
concept Writable = requires(const T& in, const WriteContext& w) {
    { FieldTraits<T>::Write(in, w) } -> std::convertible_to<nlohmann::json>;
};

// The type of a field's elements: X for a list of X, else the field's own type.
template <class M>
struct FieldElement {
    using type = M;
};
template <class X>
struct FieldElement<std::vector<X>> {
    using type = X;
};

// One serialised field of a registered type. The owner pointers point at the registered type.
class FieldInfo {
public:
    explicit FieldInfo(std::string name) : m_name(std::move(name)) {}
    virtual ~FieldInfo() = default;
    const std::string& name() const { return m_name; }

    virtual bool Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const = 0;
    virtual void Copy(const void* source, void* target, CloneContext& ctx) const = 0;
    // The value as JSON; false for a kind that cannot be written.
    virtual bool Write(const void* owner, nlohmann::json& out, const WriteContext& ctx) const = 0;
    // What the field holds, or holds a list of: tools find nested plain values' fields by it.
    virtual const std::type_info& elementType() const = 0;

private:
    std::string m_name;
};

// A data member bound by member pointer.
template <class T, class M>
class MemberField final : public FieldInfo {
public:
    MemberField(std::string name, M T::*member) : FieldInfo(std::move(name)), m_member(member) {}
    bool Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const override {
        return FieldTraits<M>::Read(static_cast<T*>(owner)->*m_member, value, ctx);
    }
    void Copy(const void* source, void* target, CloneContext& ctx) const override {
        FieldTraits<M>::Copy(static_cast<const T*>(source)->*m_member, static_cast<T*>(target)->*m_member, ctx);
    }
    const std::type_info& elementType() const override { return typeid(typename FieldElement<M>::type); }
    bool Write(const void* owner, nlohmann::json& out, const WriteContext& ctx) const override {
        if constexpr (Writable<M>) {
            out = FieldTraits<M>::Write(static_cast<const T*>(owner)->*m_member, ctx);
            return true;
        } else {
            (void)owner, (void)out, (void)ctx;
            return false;
        }
    }

private:
    M T::*m_member;
};

// A value reached through a getter and a setter (state that the type keeps private).
// Its value lives in a temporary while it is read, so it cannot hold references.
template <class T, class M, class G, class S>
class PropertyField final : public FieldInfo {
public:
    PropertyField(std::string name, G get, S set) : FieldInfo(std::move(name)), m_get(get), m_set(set) {}
    bool Read(void* owner, const nlohmann::json& value, ReadContext& ctx) const override {
        T& obj = *static_cast<T*>(owner);
        M v = std::invoke(m_get, std::as_const(obj));
        if (!FieldTraits<M>::Read(v, value, ctx)) return false;
        std::invoke(m_set, obj, std::move(v));
        return true;
    }
    void Copy(const void* source, void* target, CloneContext& ctx) const override {
        M v{};
        FieldTraits<M>::Copy(std::invoke(m_get, *static_cast<const T*>(source)), v, ctx);
        std::invoke(m_set, *static_cast<T*>(target), std::move(v));
    }
    const std::type_info& elementType() const override { return typeid(typename FieldElement<M>::type); }
    bool Write(const void* owner, nlohmann::json& out, const WriteContext& ctx) const override {
        if constexpr (Writable<M>) {
            out = FieldTraits<M>::Write(std::invoke(m_get, *static_cast<const T*>(owner)), ctx);
            return true;
        } else {
            (void)owner, (void)out, (void)ctx;
            return false;
        }
    }

private:
    G m_get;
    S m_set;
};

}  // namespace kw
