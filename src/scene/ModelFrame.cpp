/*
 * Hides the shown model by deactivating it; the reference stays set.
 */
#include "src/scene/ModelFrame.h"

namespace kindwater {

void ModelFrame::Clear() {
    if (ViewModel) ViewModel->SetActive(false);
}

}  // namespace kindwater
