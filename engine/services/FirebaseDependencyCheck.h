#pragma once
#include "engine/core/Component.h"
#include "engine/services/FirebaseApp.h"

namespace kw {

// One running dependency check of the stand-in analytics platform: counts its time down on
// game time and then answers and removes itself.
class FirebaseDependencyCheck : public Component {
public:
    float left = 0;
    DependencyStatus status = DependencyStatus::Available;
    FirebaseApp::CheckDone done;

    void Update() override;
};

}  // namespace kw
