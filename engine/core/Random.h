#pragma once
#include <array>
#include <cstdint>
#include <random>
#include <string>

namespace kw {

// The shared generator. The game never seeds it; --seed and tests do.
class Random {
public:
    static void InitState(uint32_t seed);
    // [min, max); min when max <= min.
    static int Range(int min, int max);
    // [min, max], both ends included.
    static float Range(float min, float max);
    // [0, 1].
    static float Value();
    static std::mt19937& Engine();
};

// 16 random bytes in RFC 4122 version 4 layout. Drawn from a generator of its own so that
// making ids never shifts the shared sequence; seeded along with it.
class Guid {
public:
    static Guid NewGuid();
    static void Seed(uint64_t seed);
    const std::array<uint8_t, 16>& bytes() const { return m_bytes; }
    std::string ToString() const;

private:
    std::array<uint8_t, 16> m_bytes{};
};

}  // namespace kw
