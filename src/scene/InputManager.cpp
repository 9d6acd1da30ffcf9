/*
 * Init() ignores its host and finishes after one frame.
 */
#include "src/scene/InputManager.h"

namespace kindwater {

kw::Routine InputManager::Init(kw::Component*) { co_await kw::NextFrame(); }

}  // namespace kindwater
