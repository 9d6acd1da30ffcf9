#include "src/GameSetup.h"

#include "engine/core/Log.h"
#include "engine/data/JsonSceneLoader.h"
#include "engine/data/Registry.h"
#include "engine/i18n/Localization.h"
#include "src/GameTypes.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/platform/login/LoginHolder.h"

namespace kindwater {
namespace {
bool g_bundles = false;
bool g_china = false;
}

kw::AppIdentity GameIdentity() {
    return {.name = "kindwater",
            .title = "Kindwater",
            .version = KINDWATER_VERSION,
            .dataDirVariable = "KINDWATER_DATA_DIR",
            .builtDataDir = KINDWATER_DATA_DIR};
}

bool SetUpGame(const GameSetupOptions& options) {
    g_bundles = options.loadFromBundles;
    g_china = options.china;
    auto& registry = kw::Registry::Instance();
    RegisterAllTypes(registry);
    kw::JsonSceneLoader::Install();
    kw::Localization::LoadDefault();
    return true;
}

bool RunUntilReady(const std::function<void()>& frame, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        frame();
        if (GameBase* root = GameBase::Instance(); root && root->IsReady()) return true;
    }
    return false;
}

bool StartWhenReady(bool pastTutorial) {
    GameBase* root = GameBase::Instance();
    if (!root || !root->IsReady()) return false;
    Battle* battle = Battle::Instance();
    if (!battle) {
        kw::Log::Error("The first scene has no Battle; there is no game to start");
        return true;
    }
    if (pastTutorial && root->Account) root->Account->set_first(false);
    // The mainland build's start button runs the anti-addiction check; its answer enters play.
    if (root->IsChina) root->StartAnti();
    else battle->StartBattle();
    return true;
}

void ShutDownGame(bool bySignal) {
    // The tick saves once a second; closing the game keeps that last second as well.
    Battle* battle = Battle::Instance();
    GameBase* root = GameBase::Instance();
    if (!battle || !battle->Started() || !root) return;
    LoginHolder* login = root->LoginHolder.Get();
    if (!login) return;
    // A stack still in the pointer goes back into the bag before the last save.
    battle->PutBackHeld();
    kw::Log::Info(bySignal ? "Saving before the game ends on a signal" : "Saving before the game closes");
    login->SaveOnClose();
}

bool BundlesRequested() { return g_bundles; }
bool ChinaRequested() { return g_china; }

}  // namespace kindwater
