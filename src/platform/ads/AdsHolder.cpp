#include "src/platform/ads/AdsHolder.h"

#include "engine/core/Log.h"

namespace kindwater {

void AdsHolder::Init() { kw::Log::Info("准备请求广告追踪权限"); }

}  // namespace kindwater
