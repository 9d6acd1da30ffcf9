#pragma once
#include "engine/backend/Backend.h"

namespace kw {

// No window and no pixels, for tests: the UI still builds its draw list every frame, events
// come only from what the test queues itself, and a screenshot request is refused.
class NullBackend final : public Backend {
protected:
    bool Render(const DrawList& list, const std::string& screenshotPath) override;
};

}  // namespace kw
