#pragma once
#include "src/core/Manager.h"

namespace kindwater {

// The window manager; it takes its place in start-up through the manager base.
class UIManager : public Manager<UIManager> {};

}  // namespace kindwater
