#include "src/scene/CameraFeild.h"
