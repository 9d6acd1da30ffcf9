#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace kindwater {

// The analytics adapter placed in the first scene. The base serves a build without an
// analytics platform: its start-up step only waits a frame.
class AnalysisHolder : public kw::Component {
public:
    virtual kw::Routine Init();
};

}  // namespace kindwater
