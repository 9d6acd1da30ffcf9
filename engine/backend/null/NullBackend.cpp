/*
 * Accepts each draw list undrawn and fails only when a screenshot path is given.
 */
#include "engine/backend/null/NullBackend.h"

#include "engine/core/Log.h"

namespace kw {

bool NullBackend::Render(const DrawList&, const std::string& screenshotPath) {
    if (screenshotPath.empty()) return true;
    Log::Warning("The null backend draws nothing; no screenshot for ", screenshotPath);
    // DrawFrame stores this for lastScreenshotOk() and logs an error.
    return false;
}

}  // namespace kw
