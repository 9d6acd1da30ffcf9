/*
 * Float value types for vectors, colors, rotations and rectangles, with scalar interpolation
 * helpers. Nothing here holds shared state; operations return new values, apart from the compound
 * assignments and the indexed reference, which change their object. Rotations are quaternions
 * built from degrees and applied to vectors with the cross product.
 */
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace kw {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    // The component along an axis: 0 is x, 1 is y.
    constexpr float operator[](int axis) const { return axis == 0 ? x : y; }
    // Any axis other than 0 gives y; there is no range check.
    constexpr float& operator[](int axis) { return axis == 0 ? x : y; }
    static constexpr Vec2 Scale(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped, so values outside 0 to 1 extrapolate along the line: from x 0 to x 10, t
    // 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately usable as an implicit conversion, so a Vec2 can be passed where a Vec3 is
    // expected, with z becoming 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the operands matters: x cross y gives (0, 0, 1), while y cross x gives (0, 0,
    // -1).
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// A default color is opaque white, which leaves a value unchanged when multiplied by it.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    static constexpr Color FromRgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
    // "RRGGBB" or "RRGGBBAA", with or without a leading '#', either case; false (out untouched)
    // for anything else.
    static constexpr bool FromHex(std::string_view hex, Color& out) {
        if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
        if (hex.size() != 6 && hex.size() != 8) return false;
        // Gives 0 to 15, or -1 for a character that is not a hex digit; 'C' and 'c' both give 12.
        auto digit = [](char c) {
            return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        };
        // Alpha starts at 255, so the six-digit form is opaque. "#FF8000" fills this with 255,
        // 128, 0, 255.
        uint8_t v[4] = {0, 0, 0, 255};
        for (size_t k = 0; k < hex.size() / 2; ++k) {
            const int hi = digit(hex[2 * k]), lo = digit(hex[2 * k + 1]);
            if (hi < 0 || lo < 0) return false;
            v[k] = static_cast<uint8_t>(hi * 16 + lo);
        }
        // Written only once every digit has parsed, which is what keeps out untouched on failure.
        out = FromRgba8(v[0], v[1], v[2], v[3]);
        return true;
    }
};

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr bool operator==(const Quat&) const = default;
    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    // Composes two rotations: (a * b) * v turns v by b first and then by a, so swapping the
    // operands generally changes the result.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v without building a matrix; the quaternion must have unit length. For 90 degrees
    // about z, u is (0, 0, 0.707) and w is 0.707. With v = (1, 0, 0), t is (0, 1.414, 0), t * w
    // adds (0, 1, 0) and the last cross product adds (-1, 0, 0), giving (0, 1, 0).
    constexpr Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Vec3::Cross(u, v) * 2.f;
        return v + t * w + Vec3::Cross(u, t);
    }
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only
    // Euler angles in degrees, applied z, then x, then y.
    static Quat Euler(float ex, float ey, float ez) {
        constexpr float d2r = 3.14159265358979f / 180.f;
        // A quaternion stores the sine and cosine of half the angle, hence the division by 2.
        const float cx = std::cos(ex * d2r / 2), sx = std::sin(ex * d2r / 2);
        const float cy = std::cos(ey * d2r / 2), sy = std::sin(ey * d2r / 2);
        const float cz = std::cos(ez * d2r / 2), sz = std::sin(ez * d2r / 2);
        const Quat qx{sx, 0, 0, cx}, qy{0, sy, 0, cy}, qz{0, 0, sz, cz};
        // The rightmost factor acts first, so this product order is what fixes the z, x, y
        // sequence.
        return qy * qx * qz;
    }
    // deg degrees about axis (any length but zero).
    static Quat AngleAxis(float deg, Vec3 axis) {
        const float m = axis.Magnitude();
        // A zero axis has no direction, and dividing by its length below would give NaN, so no
        // rotation is returned.
        if (m == 0) return Identity();
        // Dividing by 360 instead of 180 converts to radians and halves the angle in one step: 90
        // degrees gives about 0.785.
        const float h = deg * 3.14159265358979f / 360.f;
        // Dividing by the axis length here normalizes the axis, so the result is a unit
        // quaternion.
        const float s = std::sin(h) / m;
        return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
    }
    // Angle of rotation about the z axis in degrees (what a 2D UI cares about).
    float EulerZ() const { return std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (y * y + z * z)) * 180.f / 3.14159265358979f; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width / 2, y + height / 2}; }
    // All four edges count as inside, so a point on the border shared by two adjacent rectangles
    // is in both. A negative width or height contains no point.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
};

namespace mathf {
constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Stays between a and b, unlike the Lerp of the vector and color types: Lerp(0, 10, 1.5) is 10,
// where LerpUnclamped gives 15.
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace mathf

}  // namespace kw
