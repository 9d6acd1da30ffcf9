/*
 * Draws random numbers and ids from two separate Mersenne Twister generators, each seeded from the
 * system's random source on first use. InitState reseeds both, so a seeded run repeats its numbers
 * and its ids; Guid::Seed touches the id generator alone.
 */
#include "engine/core/Random.h"

#include <cstdio>

namespace kw {
namespace {
std::mt19937& Shared() {
    static std::mt19937 gen{std::random_device{}()};
    return gen;
}
std::mt19937_64& GuidGen() {
    static std::mt19937_64 gen{(uint64_t(std::random_device{}()) << 32) ^ std::random_device{}()};
    return gen;
}
}  // namespace

void Random::InitState(uint32_t seed) {
    Shared().seed(seed);
    Guid::Seed(uint64_t(seed) * 0x9E3779B97F4A7C15ULL + 1);
}

int Random::Range(int min, int max) {
    // An empty range draws nothing, so it does not advance the shared sequence.
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> d(min, int64_t(max) - 1);
    return static_cast<int>(d(Shared()));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw on a 2^24 grid including both ends.
    const uint32_t r = Shared()() >> 8;
    // r runs from 0 to 16777215, each exact in a float, so the factor reaches both 0 and 1.
    return min + (max - min) * (static_cast<float>(r) / 16777215.f);
}

float Random::Value() { return Range(0.f, 1.f); }

std::mt19937& Random::Engine() { return Shared(); }

void Guid::Seed(uint64_t seed) { GuidGen().seed(seed); }

Guid Guid::NewGuid() {
    Guid g;
    const uint64_t a = GuidGen()(), b = GuidGen()();
    for (int i = 0; i < 8; ++i) {
        g.m_bytes[i] = static_cast<uint8_t>(a >> (8 * i));
        g.m_bytes[8 + i] = static_cast<uint8_t>(b >> (8 * i));
    }
    // Byte 7 is printed before byte 6, so 0xAB here becomes 0x4B and opens the third text group as
    // 4b.
    g.m_bytes[7] = (g.m_bytes[7] & 0x0F) | 0x40;  // version 4
    g.m_bytes[8] = (g.m_bytes[8] & 0x3F) | 0x80;  // RFC 4122 variant
    return g;
}

std::string Guid::ToString() const {
    // Groups as the usual text form writes them: the first three fields little-endian.
    const auto& b = m_bytes;
    char buf[40];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[3], b[2],
                  b[1], b[0], b[5], b[4], b[7], b[6], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return buf;
}

}  // namespace kw
