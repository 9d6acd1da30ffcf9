#include "src/gameplay/FlyItem.h"
