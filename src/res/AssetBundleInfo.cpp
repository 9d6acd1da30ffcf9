#include "src/res/AssetBundleInfo.h"
