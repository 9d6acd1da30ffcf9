#include "src/res/PoolData.h"
