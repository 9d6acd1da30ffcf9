#include "src/core/LoadManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "src/core/GameBase.h"

namespace kindwater {

void LoadManager::LoadScene(const std::string& scene, FollowUp followUp, Completion completion) {
    GameBase* root = GameBase::Instance();
    if (!root) {
        kw::Log::Error("Scene '", scene, "' not loaded: there is no game root to run the load on");
        return;
    }
    root->StartRoutine(LoadLevel(scene, std::move(followUp), std::move(completion)));
}

kw::Routine LoadManager::LoadLevel(std::string scene, FollowUp followUp, Completion completion) {
    // A window still open from an earlier load keeps its bar; this load fills what is left.
    float base = OpenLoading() ? LoadingValue() : 0;
    co_await kw::Seconds(0.5f);

    kw::SceneManager::LoadScene("Load");
    std::shared_ptr<kw::SceneLoadOperation> op = kw::SceneManager::LoadSceneAsync(scene);
    if (base > 0) base = LoadingValue();

    while (!op->isDone()) {
        UpdateProgress(base + op->progress() * 0.3f * (1 - base), 1);
        co_await kw::NextFrame();
    }

    if (GameBase* root = GameBase::Instance()) root->FreshUICam();
    if (followUp) co_await followUp();
    co_await CloseLoading();
    if (completion) completion();
}

bool LoadManager::OpenLoading() {
    m_loadingTarget = 0;
    return false;  // no window
}

float LoadManager::LoadingValue() const { return 0; }

void LoadManager::UpdateProgress(float target, float /*speed*/) { m_loadingTarget = target; }

kw::Routine LoadManager::CloseLoading() {
    m_loadingTarget = 1;
    co_await kw::NextFrame();
}

}  // namespace kindwater
