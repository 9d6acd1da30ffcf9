#include "src/platform/login/LoginTaptap.h"

#include "engine/core/Log.h"
#include "engine/services/TapSdk.h"
#include "src/platform/taptap/TapTapSettings.h"

namespace kindwater {

kw::Routine LoginTaptap::Init() {
    // The same client id, token and server as the anti-addiction start-up uses.
    const TapTapSettings settings = TapTapSettings::FromFile(TapTapSettings::DefaultPath());
    kw::TapSdk::Init(settings.sdk);
    kw::Log::Info("初始化防沉迷模块");
    co_await kw::NextFrame();
}

}  // namespace kindwater
