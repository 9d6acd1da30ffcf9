#include "src/GameSetup.h"

#include "engine/core/Log.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/JsonSceneLoader.h"
#include "engine/data/Registry.h"
#include "engine/i18n/Localization.h"
#include "src/GameTypes.h"

namespace kindwater {
namespace {
bool g_bundles = false;
}

bool SetUpGame(const GameSetupOptions& options) {
    g_bundles = options.loadFromBundles;
    auto& registry = kw::Registry::Instance();
    kw::RegisterCoreTypes(registry);
    RegisterGameTypes(registry);
    kw::JsonSceneLoader::Install();
    kw::Localization::LoadDefault();
    return true;
}

void ShutDownGame(bool /*bySignal*/) {}

bool BundlesRequested() { return g_bundles; }

}  // namespace kindwater
