#include "src/res/SpritePair.h"
