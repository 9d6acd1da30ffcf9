#pragma once
#include <cstdint>

namespace kw {

// Frame time. deltaTime is the real frame time times timeScale.
class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();          // scaled seconds since the engine started
    static double unscaledTime();
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static uint64_t frameCount();

    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    // Display setting: frames per vertical blank (0 off).
    static int vSyncCount();
    static void SetVSyncCount(int count);

    // Called by the engine at the start of each tick.
    static void Advance(float realDelta);
    static void Reset();
};

}  // namespace kw
