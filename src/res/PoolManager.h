#pragma once
#include "src/core/Manager.h"

namespace kindwater {

// The object pools; it takes its place in start-up through the manager base.
class PoolManager : public Manager<PoolManager> {};

}  // namespace kindwater
