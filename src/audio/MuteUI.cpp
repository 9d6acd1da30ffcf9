#include "src/audio/MuteUI.h"
