#pragma once
#include "src/core/Manager.h"

namespace kindwater {

// The sensitive-word filter; it takes its place in start-up through the manager base.
class SensitiveManager : public Manager<SensitiveManager> {};

}  // namespace kindwater
