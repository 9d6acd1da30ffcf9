/*
 * Holds the longer readers declared in FieldTraits.h, for fixed-length float arrays, colours and
 * rotations, and the type names used in messages. A reader tests the shape of the JSON and reports
 * a mismatch through ctx.Fail, so its caller just passes the result on.
 */
#include "engine/data/FieldTraits.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace kw {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a buffer from malloc, so it has to be released with free, not delete.
    // If demangling fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace detail {
bool ReadFloats(const nlohmann::json& j, float* out, size_t n, ReadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != n) return ctx.Fail(what);
    // Testing the elements in a loop of their own, before the first write, leaves out unchanged on
    // failure: [1, "a"] sets neither float.
    for (size_t i = 0; i < n; ++i)
        if (!j[i].is_number()) return ctx.Fail(what);
    for (size_t i = 0; i < n; ++i) out[i] = j[i].get<float>();
    return true;
}
}  // namespace detail

bool FieldTraits<Color>::Read(Color& out, const nlohmann::json& j, ReadContext& ctx) {
    static constexpr const char* kExpected = "expected a colour: \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)] in 0..1";
    if (j.is_string()) {
        const std::string_view s = j.get_ref<const std::string&>();
        if (s.empty() || s[0] != '#' || !Color::FromHex(s, out)) return ctx.Fail(kExpected);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] becomes (1, 0.5, 0, 1).
        float c[4] = {0, 0, 0, 1};
        for (size_t i = 0; i < j.size(); ++i) {
            if (!j[i].is_number()) return ctx.Fail(kExpected);
            c[i] = j[i].get<float>();
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return ctx.Fail(kExpected);
}

bool FieldTraits<Quat>::Read(Quat& out, const nlohmann::json& j, ReadContext& ctx) {
    static constexpr const char* kExpected = "expected euler angles [x, y, z] or a quaternion [x, y, z, w]";
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Fail(kExpected);
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) return ctx.Fail(kExpected);
        v[i] = j[i].get<float>();
    }
    if (j.size() == 3) {
        out = Quat::Euler(v[0], v[1], v[2]);
    } else {
        // Scales the quaternion to unit length: [0, 0, 0, 2] has m = 2 and becomes [0, 0, 0, 1]. A
        // length near zero would make the division meaningless.
        const float m = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
        if (m < 1e-6f) return ctx.Fail("a rotation quaternion must not be zero");
        out = {v[0] / m, v[1] / m, v[2] / m, v[3] / m};
    }
    return true;
}

}  // namespace kw
