#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace kw {

// What the backend saw of mice and touches this frame, queued for the event system, which
// takes the queue in the engine's input phase. Positions are screen pixels, origin
// bottom-left. The mouse is pointer id -1; touches use their finger index from 0.
struct PointerSample {
    enum class Phase : uint8_t { Down, Move, Up, Cancel, Scroll };
    int id = -1;
    Phase phase = Phase::Move;
    Vec2 position;
    Vec2 scrollDelta;  // Scroll only
};

class PointerInput {
public:
    static void Queue(const PointerSample& sample);
    // Takes every queued sample, oldest first.
    static std::vector<PointerSample> Drain();
    static void Clear();
};

}  // namespace kw
