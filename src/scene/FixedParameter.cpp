#include "src/scene/FixedParameter.h"
