#pragma once
#include "src/core/Manager.h"

namespace kindwater {

// The scene loader; it takes its place in start-up through the manager base.
class LoadManager : public Manager<LoadManager> {};

}  // namespace kindwater
