/*
 * Forwards each Update to AntiAddictionKit::Tick and keeps no state itself.
 */
#include "engine/services/AntiAddictionWatch.h"

#include "engine/services/AntiAddictionKit.h"

namespace kw {

void AntiAddictionWatch::Update() { AntiAddictionKit::Tick(); }

}  // namespace kw
