/*
 * Keeps a list of particles capped at maxParticles: emission appends to it, and Simulate ages,
 * moves, fades and removes them. m_emitting says whether new ones come out; m_playing outlasts it
 * until the last particle is gone.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace kw {

void ParticleSystem::Play() {
    m_playing = true;
    m_emitting = true;
    m_cycleTime = 0;
    m_emitCarry = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    m_emitting = false;
    if (clear) Clear();
    m_playing = !m_particles.empty();
}

void ParticleSystem::Clear() {
    m_particles.clear();
    if (!m_emitting) m_playing = false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(m_particles.size()) < maxParticles; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    constexpr float d2r = 3.14159265358979f / 180.f;
    // A spread of 90 gives angles from -45 to 45 degrees around +y.
    const float angle = (unit(m_random) - 0.5f) * std::clamp(spreadAngle, 0.f, 360.f) * d2r;
    Particle p;
    p.velocity = Vec3{-std::sin(angle), std::cos(angle), 0} * (startSpeed * (0.5f + 0.5f * unit(m_random)));
    // Stays above zero because Simulate divides by it.
    p.lifetime = std::max(0.01f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    m_particles.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.position += p.velocity * dt;
        p.color.a = startColor.a * std::max(0.f, 1.f - p.age / p.lifetime);
    }
    // Runs before emission so that expired particles free room under maxParticles and new ones
    // start at age 0.
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

    if (m_emitting) {
        float step = dt;
        // Splits the frame at cycle ends: with duration 1, cycle time 0.8 and dt 0.5 it spends
        // 0.2, restarts with a burst, then spends 0.3.
        while (step > 0 && m_emitting) {
            const float left = std::max(0.f, duration - m_cycleTime);
            const float used = std::min(step, left);
            m_cycleTime += used;
            m_emitCarry += used * std::max(0.f, rateOverTime);
            // Fractions carry over: at rate 10 and dt 0.016 each frame adds 0.16, so the seventh
            // emits one and keeps about 0.12.
            const int whole = static_cast<int>(m_emitCarry);
            m_emitCarry -= static_cast<float>(whole);
            Emit(whole);
            step -= used;
            if (m_cycleTime >= duration) {
                if (!loop) {
                    m_emitting = false;
                } else {
                    m_cycleTime = 0;
                    Emit(burstCount);
                    if (duration <= 0) break;  // a zero-length loop emits its burst once a frame
                }
            }
        }
    }
    if (!m_emitting && m_particles.empty()) m_playing = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    // Dropped first, since Clear ends m_playing only when emission is off.
    m_emitting = false;
    Clear();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

}  // namespace kw
