/*
 * Supplies a default start-up routine that ends after one frame.
 */
#include "src/platform/analytics/AnalysisHolder.h"

namespace kindwater {

kw::Routine AnalysisHolder::Init() { co_await kw::NextFrame(); }

}  // namespace kindwater
