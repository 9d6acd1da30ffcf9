#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kw {

// A light stand-in for particle effects: while playing it emits small sprites (a burst at the
// start plus a steady rate) that drift from the object and fade out over their life. Its
// ParticleSystemRenderer (on the same object) hands them to the drawing pass.
class ParticleSystem : public Component {
public:
    struct Particle {
        Vec3 position;  // local to the object
        Vec3 velocity;  // local units per second
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;    // alpha already faded by age
    };

    float duration = 1.f;       // seconds of emission per cycle
    bool loop = true;
    bool playOnAwake = true;
    int maxParticles = 50;
    int burstCount = 0;         // emitted at the start of each cycle
    float rateOverTime = 10.f;  // per second while emitting
    float startLifetime = 1.f;
    float startSpeed = 40.f;
    float startSize = 16.f;
    Color startColor = Color::White();
    float spreadAngle = 360.f;  // degrees around +y the particles leave in

    void Play();
    // Stops emitting; with clear, also drops the particles already out.
    void Stop(bool clear = false);
    void Clear();
    // Emitting, or particles from this play are still alive.
    bool isPlaying() const { return m_playing; }
    bool isEmitting() const { return m_emitting; }
    // Immediately emits count particles.
    void Emit(int count);
    const std::vector<Particle>& particles() const { return m_particles; }
    int particleCount() const { return static_cast<int>(m_particles.size()); }

    // Advances by dt seconds; Update calls it with the frame time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();

    std::vector<Particle> m_particles;
    bool m_playing = false;
    bool m_emitting = false;
    float m_cycleTime = 0;
    float m_emitCarry = 0;
    // Its own generator: effects must not shift the game's shared random sequence.
    std::minstd_rand m_random{0x5eed};
};

}  // namespace kw
