/*
 * Maps C++ field types to JSON at compile time: the type of a bound member selects a FieldTraits
 * specialisation, whose Read, Copy and Write the field objects call. Scalars, strings and maths
 * types are plain assignments, while lists and registered structs pass the work on to their
 * elements or fields. References to objects take two steps, because Read only queues a path and
 * Set fills the slot later, so a slot must stay at its address in between. When cloning, Copy
 * sends references through the CloneContext to point them at the copies.
 */
#pragma once
// The field kinds templates and scenes understand. Adding one is a FieldTraits specialisation
// (see FieldInfo.h); a partial specialisation for a class template also sets
// IsFieldTemplate, so the type is not taken for a nested plain value.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/AssetRef.h"
#include "engine/data/CloneContext.h"
#include "engine/data/ReadContext.h"
#include "engine/data/Registry.h"
#include "engine/data/WriteContext.h"

namespace kw {

// The readable name of a C++ type, for messages.
std::string DemangledName(const std::type_info& type);

// The primary template answers false, which leaves a class type to the registered-struct
// specialisation at the end of the file. Full specialisations such as those for std::string or
// Vec2 need no entry, since the language prefers them to a partial one. An entry has to be
// declared before FieldTraits is first used with the type.
template <class T>
struct IsFieldTemplate : std::false_type {};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(T& out, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            if constexpr (std::is_unsigned_v<T>) {
                // The JSON parser stores a literal without a minus sign as unsigned, so a signed
                // value here came from one such as -3. Testing this first keeps -3 from wrapping
                // to a huge uint64_t.
                if (!j.is_number_unsigned()) return ctx.Fail("expected a number of at least 0");
                const auto v = j.get<uint64_t>();
                if (v > std::numeric_limits<T>::max()) return ctx.Fail("number out of range");
                out = static_cast<T>(v);
            } else {
                // This has to come before the conversion to int64_t: 9223372036854775808 would
                // wrap to the lowest int64_t and then pass the range test of a 64-bit field.
                if (j.is_number_unsigned() && j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
                    return ctx.Fail("number out of range");
                const auto v = j.get<int64_t>();
                // For an int8_t field, 127 passes and 128 fails here instead of being cut to -128
                // by the cast.
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                    return ctx.Fail("number out of range");
                out = static_cast<T>(v);
            }
            return true;
        }
        // The parser's type decides, not the value: 5.0 is stored as a float and is refused
        // although it is whole.
        if (j.is_number_float()) return ctx.Fail("expected a whole number");
        return ctx.Fail("expected a number");
    }
    static void Copy(const T& in, T& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const T& in, const WriteContext&) { return in; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static bool Read(T& out, const nlohmann::json& j, ReadContext& ctx) {
        // Whole numbers count as well, so a float field accepts 3 as readily as 3.0.
        if (!j.is_number()) return ctx.Fail("expected a number");
        out = j.get<T>();
        return true;
    }
    static void Copy(const T& in, T& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const T& in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<bool> {
    static bool Read(bool& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false");
        out = j.get<bool>();
        return true;
    }
    static void Copy(const bool& in, bool& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const bool& in, const WriteContext&) { return in; }
};

template <>
struct FieldTraits<std::string> {
    static bool Read(std::string& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a string");
        out = j.get_ref<const std::string&>();
        return true;
    }
    static void Copy(const std::string& in, std::string& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const std::string& in, const WriteContext&) { return in; }
};

// Enums: by the name registered with Registry::Enum, or by number.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool Read(E& out, const nlohmann::json& j, ReadContext& ctx) {
        if (j.is_number_integer()) {
            // A number is taken as it stands, without a look at the registry, so this form also
            // works for an enum with no registered names.
            out = static_cast<E>(j.get<int64_t>());
            return true;
        }
        if (j.is_string()) {
            const EnumInfo* info = ctx.registry().FindEnum(typeid(E));
            int64_t v = 0;
            if (!info) return ctx.Fail("enum " + DemangledName(typeid(E)) + " has no registered names; use a number");
            if (!info->ValueOf(j.get_ref<const std::string&>(), v))
                return ctx.Fail("'" + j.get<std::string>() + "' is not a value of " + info->name);
            out = static_cast<E>(v);
            return true;
        }
        return ctx.Fail("expected an enum name or number");
    }
    static void Copy(const E& in, E& out, CloneContext&) { out = in; }
    // The number form can be read back without registered names.
    static nlohmann::json Write(const E& in, const WriteContext&) { return static_cast<int64_t>(in); }
};

namespace detail {
// Reads an array of exactly n numbers (or, when n2 is given, of n2 numbers instead).
bool ReadFloats(const nlohmann::json& j, float* out, size_t n, ReadContext& ctx, const char* what);
}  // namespace detail

template <>
struct FieldTraits<Vec2> {
    static bool Read(Vec2& out, const nlohmann::json& j, ReadContext& ctx) {
        // ReadFloats fills the struct as an array that starts at x, so x and y must stay adjacent
        // floats in this order. The same holds for the members of Vec3 and Vec4 below.
        return detail::ReadFloats(j, &out.x, 2, ctx, "expected an array of 2 numbers");
    }
    static void Copy(const Vec2& in, Vec2& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const Vec2& in, const WriteContext&) { return nlohmann::json::array({in.x, in.y}); }
};
template <>
struct FieldTraits<Vec3> {
    static bool Read(Vec3& out, const nlohmann::json& j, ReadContext& ctx) {
        return detail::ReadFloats(j, &out.x, 3, ctx, "expected an array of 3 numbers");
    }
    static void Copy(const Vec3& in, Vec3& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const Vec3& in, const WriteContext&) { return nlohmann::json::array({in.x, in.y, in.z}); }
};
template <>
struct FieldTraits<Vec4> {
    static bool Read(Vec4& out, const nlohmann::json& j, ReadContext& ctx) {
        return detail::ReadFloats(j, &out.x, 4, ctx, "expected an array of 4 numbers");
    }
    static void Copy(const Vec4& in, Vec4& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const Vec4& in, const WriteContext&) { return nlohmann::json::array({in.x, in.y, in.z, in.w}); }
};

// "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] with components in 0..1.
template <>
struct FieldTraits<Color> {
    static bool Read(Color& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(const Color& in, Color& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const Color& in, const WriteContext&) { return nlohmann::json::array({in.r, in.g, in.b, in.a}); }
};

// Euler angles in degrees [x, y, z], or a quaternion [x, y, z, w].
template <>
struct FieldTraits<Quat> {
    static bool Read(Quat& out, const nlohmann::json& j, ReadContext& ctx);
    static void Copy(const Quat& in, Quat& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const Quat& in, const WriteContext&) { return nlohmann::json::array({in.x, in.y, in.z, in.w}); }
};

template <class X>
struct IsFieldTemplate<std::vector<X>> : std::true_type {};

template <class X>
struct FieldTraits<std::vector<X>> {
    // A list defers exactly when its elements do: a list of Ref does, a list of int does not.
    static constexpr bool kDefersRead = kw::kDefersRead<X>;
    static bool Read(std::vector<X>& out, const nlohmann::json& j, ReadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected an array");
        // Clearing first means that the resize makes fresh elements, so nothing from the list's
        // earlier content shows through in an element that the JSON sets only in part.
        out.clear();
        // Sized before any element is read: deferred references keep element addresses.
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            ReadContext::Scope scope(ctx, i);
            // std::vector<bool> packs its bits and has no bool& to hand out, so the value goes
            // through a local.
            if constexpr (std::is_same_v<X, bool>) {
                bool v = false;
                if (!FieldTraits<bool>::Read(v, j[i], ctx)) return false;
                out[i] = v;
            } else {
                if (!FieldTraits<X>::Read(out[i], j[i], ctx)) return false;
            }
        }
        return true;
    }
    static void Copy(const std::vector<X>& in, std::vector<X>& out, CloneContext& ctx) {
        // Whole assignment is kept for elements that cannot hold a reference. Registered structs
        // report kDefersRead as true, so even a trivially copyable one takes the loop, where its
        // references can be remapped.
        if constexpr (std::is_same_v<X, bool> || (std::is_trivially_copyable_v<X> && !kw::kDefersRead<X>)) {
            out = in;
        } else {
            // The target may already hold elements: copying 3 into a list of 5 drops the last two
            // and overwrites the rest.
            out.resize(in.size());
            for (size_t i = 0; i < in.size(); ++i) FieldTraits<X>::Copy(in[i], out[i], ctx);
        }
    }
    // The constraint makes a list writable only if its element type is. Without it, the Writable
    // test would accept the list and the body would then fail to compile.
    static nlohmann::json Write(const std::vector<X>& in, const WriteContext& ctx)
        requires Writable<X>
    {
        auto out = nlohmann::json::array();
        for (size_t i = 0; i < in.size(); ++i) {
            if constexpr (std::is_same_v<X, bool>) out.push_back(static_cast<bool>(in[i]));
            else out.push_back(FieldTraits<X>::Write(in[i], ctx));
        }
        return out;
    }
};

// A reference to an object, or to a component of an object, in the same document: the
// path of the object from the document's root; null for none.
template <class T>
struct IsFieldTemplate<Ref<T>> : std::true_type {};

template <class T>
struct FieldTraits<Ref<T>> {
    static_assert(std::is_same_v<T, GameObject> || std::is_base_of_v<Component, T>,
                  "document references point at game objects or components");
    static constexpr bool kDefersRead = true;

    static bool Read(Ref<T>& out, const nlohmann::json& j, ReadContext& ctx) {
        // Clears the old target first, so null, a wrong type and a path still waiting to be
        // resolved all leave the reference empty.
        out.Reset();
        if (j.is_null()) return true;
        if (!j.is_string()) return ctx.Fail("expected an object path or null");
        // Hands over the address of out together with the function that knows its type. The Ref
        // must not move or be destroyed before the paths are resolved, or Set would write to a
        // stale address.
        ctx.DeferRef(&out, j.get<std::string>(), &Set);
        return true;
    }
    static void Copy(const Ref<T>& in, Ref<T>& out, CloneContext& ctx) {
        T* target = in.Get();
        // A live target is replaced by what the context maps it to; an empty reference has nothing
        // to map and is copied as it is.
        out = target ? Ref<T>(ctx.Remap(target)) : in;
    }
    // The referenced object as the context names it; a component reference names its object.
    static nlohmann::json Write(const Ref<T>& in, const WriteContext& ctx) {
        const T* target = in.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) return ctx.NameOf(target);
        else return ctx.NameOf(target->gameObject());
    }

private:
    // Runs when a deferred path has been resolved. slot must be the address of a Ref<T> with this
    // same T, as the cast cannot check it, and target must not be null. On failure the slot is
    // left alone and error gets a phrase without a subject, such as "has no X component", for the
    // caller to complete.
    static bool Set(void* slot, GameObject* target, std::string& error) {
        if constexpr (std::is_same_v<T, GameObject>) {
            *static_cast<Ref<T>*>(slot) = Ref<T>(target);
        } else {
            T* c = target->GetComponent<T>();
            if (!c) {
                error = "has no " + DemangledName(typeid(T)) + " component";
                return false;
            }
            *static_cast<Ref<T>*>(slot) = Ref<T>(c);
        }
        return true;
    }
};

template <class T>
struct IsFieldTemplate<AssetRef<T>> : std::true_type {};

// A field written as an asset path ("Atlases/Main"); null or "" for none. P has SetPath.
template <class P>
struct AssetPathFieldTraits {
    static bool Read(P& out, const nlohmann::json& j, ReadContext& ctx) {
        // Null sets an empty path, which replaces a default the field may have had.
        if (j.is_null()) {
            out.SetPath({});
            return true;
        }
        if (!j.is_string()) return ctx.Fail("expected an asset path or null");
        out.SetPath(j.get<std::string>());
        return true;
    }
    // Assets lie outside the object tree being cloned, so there is nothing to remap and the copy
    // keeps the same path.
    static void Copy(const P& in, P& out, CloneContext&) { out = in; }
    static nlohmann::json Write(const P& in, const WriteContext&) {
        // An empty path is written as null, which Read turns back into an empty path. A document
        // that had "" therefore comes back with null.
        if (in.path().empty()) return nullptr;
        return in.path();
    }
};

template <class T>
struct FieldTraits<AssetRef<T>> : AssetPathFieldTraits<AssetRef<T>> {};

// A plain struct registered with Registry::Value, written as a JSON object of its fields.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_class_v<T> && !IsFieldTemplate<T>::value>> {
    // It may hold references: be conservative.
    static constexpr bool kDefersRead = true;

    static bool Read(T& out, const nlohmann::json& j, ReadContext& ctx) {
        const TypeInfo* info = ctx.registry().Find(typeid(T));
        // Component types are turned down here even when registered: a field can refer to a
        // component through Ref, but not contain one.
        if (!info || info->IsComponent())
            return ctx.Fail(DemangledName(typeid(T)) + " is not registered as a value type");
        if (!j.is_object()) return ctx.Fail("expected an object with the fields of " + info->name());
        return info->ReadFields(&out, j, ctx);
    }
    static void Copy(const T& in, T& out, CloneContext& ctx) {
        // The order matters. The assignment carries over members that are not registered as
        // fields, but its references still point at the source's objects; CopyFields then
        // overwrites the registered fields with remapped ones. The other way round, the assignment
        // would undo the remapping. A type that cannot be assigned gets its registered fields
        // alone.
        if constexpr (std::is_copy_assignable_v<T>) out = in;
        if (const TypeInfo* info = ctx.registry().Find(typeid(T)); info && !info->IsComponent())
            info->CopyFields(&in, &out, ctx);
    }
    // Written through the process-wide registry, where the value types are registered.
    static nlohmann::json Write(const T& in, const WriteContext& ctx) {
        const TypeInfo* info = Registry::Instance().Find(typeid(T));
        // A type with no usable registration is written as null.
        if (!info || info->IsComponent()) return nullptr;
        return info->WriteFields(&in, ctx);
    }
};

}  // namespace kw
