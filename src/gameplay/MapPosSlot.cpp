#include "src/gameplay/MapPosSlot.h"
