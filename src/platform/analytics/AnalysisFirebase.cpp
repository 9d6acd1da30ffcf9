/*
 * Starts the dependency check one frame after start-up and keeps the default app if the check
 * succeeds. Init does not await the answer, which reaches OnDependencies through a callback.
 */
#include "src/platform/analytics/AnalysisFirebase.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace kindwater {

kw::Routine AnalysisFirebase::Init() {
    co_await kw::NextFrame();
    kw::Ref<AnalysisFirebase> self(this);
    kw::FirebaseApp::CheckAndFixDependenciesAsync([self](kw::DependencyStatus status) {
        // The answer may come after the component is gone, so it is looked up first.
        if (AnalysisFirebase* holder = self.Get()) holder->OnDependencies(status);
    });
}

void AnalysisFirebase::OnDependencies(kw::DependencyStatus status) {
    if (status == kw::DependencyStatus::Available) {
        App = kw::FirebaseApp::DefaultInstance();
        kw::Log::Info(kAvailableLog);
    } else {
        kw::Log::Error(kUnresolvedLog, kw::DependencyStatusName(status));
    }
}

}  // namespace kindwater
