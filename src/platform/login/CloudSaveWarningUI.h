#pragma once
#include "src/ui/framework/UIBase.h"

namespace kindwater {

// A notice that something went wrong with the cloud save; its template holds the text, and a
// click outside closes it.
class CloudSaveWarningUI : public UIBase {};

}  // namespace kindwater
