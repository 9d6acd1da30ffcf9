#pragma once
#include "engine/core/Routine.h"
#include "engine/services/DependencyStatus.h"
#include "engine/services/FirebaseApp.h"
#include "src/platform/analytics/AnalysisHolder.h"

namespace kindwater {

// The analytics adapter on the analytics platform: it asks the platform to check its
// dependencies and keeps the default app once they are usable. Start-up never waits for the
// answer; without the platform the game runs on without analytics.
class AnalysisFirebase : public AnalysisHolder {
public:
    static constexpr const char* kAvailableLog = "firebase可用";
    static constexpr const char* kUnresolvedLog = "Could not resolve all Firebase dependencies: ";

    kw::FirebaseApp* App = nullptr;  // the platform's default app, once the check succeeded

    kw::Routine Init() override;
    // The check's answer.
    void OnDependencies(kw::DependencyStatus status);
};

}  // namespace kindwater
