/*
 * Keeps a scaled and an unscaled clock that Advance moves together, so readers within one tick see
 * the same values. realtimeSinceStartup stands apart and reads the steady clock at each call.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace kw {
namespace {
struct TimeState {
    float delta = 0, unscaledDelta = 0, scale = 1;
    double time = 0, unscaledTime = 0;
    uint64_t frame = 0;
    int targetFrameRate = -1, vSync = 1;
};
TimeState g;
const auto g_start = std::chrono::steady_clock::now();
}  // namespace

float Time::deltaTime() { return g.delta; }
float Time::unscaledDeltaTime() { return g.unscaledDelta; }
double Time::time() { return g.time; }
double Time::unscaledTime() { return g.unscaledTime; }
double Time::realtimeSinceStartup() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}
float Time::timeScale() { return g.scale; }
// A negative scale becomes 0: scaled time can stop but not run backwards.
void Time::SetTimeScale(float scale) { g.scale = scale < 0 ? 0 : scale; }
uint64_t Time::frameCount() { return g.frame; }
int Time::targetFrameRate() { return g.targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { g.targetFrameRate = fps; }
int Time::vSyncCount() { return g.vSync; }
void Time::SetVSyncCount(int count) { g.vSync = count; }

void Time::Advance(float realDelta) {
    if (realDelta < 0) realDelta = 0;
    g.unscaledDelta = realDelta;
    // With scale 0.5 and a realDelta of 0.02, time grows by 0.01 and unscaledTime by 0.02.
    g.delta = realDelta * g.scale;
    g.unscaledTime += realDelta;
    g.time += g.delta;
    ++g.frame;
}

// Also restores the scale, frame rate target and vSync defaults.
void Time::Reset() { g = TimeState{}; }

}  // namespace kw
