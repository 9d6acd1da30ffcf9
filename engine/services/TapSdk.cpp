#include "engine/services/TapSdk.h"

#include "engine/core/Log.h"

namespace kw {
namespace {
struct State {
    TapConfig config;
    bool initialised = false;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void TapSdk::Init(const TapConfig& config) {
    // The token is a secret of the build: it is never written to the log.
    if (config.clientId.empty() || config.clientToken.empty())
        Log::Warning("TapTap SDK initialised without a client id or token");
    S().config = config;
    S().initialised = true;
    Log::Info("TapTap SDK ready, client ", config.clientId, ", region ", config.region);
}

bool TapSdk::Initialised() { return S().initialised; }
const TapConfig& TapSdk::Config() { return S().config; }
void TapSdk::Reset() { S() = State{}; }

}  // namespace kw
