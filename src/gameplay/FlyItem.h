#pragma once
#include "engine/core/Component.h"

namespace kindwater {

// Marks a flying item icon, so the main window can tell a chest roll is still landing.
class FlyItem : public kw::Component {};

}  // namespace kindwater
