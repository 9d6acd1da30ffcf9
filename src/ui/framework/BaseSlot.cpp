#include "src/ui/framework/BaseSlot.h"
