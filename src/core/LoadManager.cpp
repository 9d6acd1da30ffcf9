/*
 * Carries a scene change as a coroutine while the loading window's bar follows it. Scene loading
 * moves the bar's target only part of the way, and the target stays there during the follow-up.
 * Closing the window fills the rest, and the completion runs last.
 */
#include "src/core/LoadManager.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "src/core/GameBase.h"
#include "src/core/LoadingUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void LoadManager::LoadScene(const std::string& scene, FollowUp followUp, Completion completion) {
    GameBase* root = GameBase::Instance();
    if (!root) {
        kw::Log::Error("Scene '", scene, "' not loaded: there is no game root to run the load on");
        return;
    }
    root->StartRoutine(LoadLevel(scene, std::move(followUp), std::move(completion)));
}

// Arguments are taken by value because the coroutine goes on after its caller has returned.
kw::Routine LoadManager::LoadLevel(std::string scene, FollowUp followUp, Completion completion) {
    m_loadingTarget = 0;
    // A window still open from an earlier load keeps its bar; this load fills what is left.
    kw::Ref<LoadingUI> window = UIManager::OpenUI<LoadingUI>();
    float base = 0;
    if (!window) UIManager::OpenUI<LoadingUI>();
    else base = window->Value();
    co_await kw::Seconds(0.5f);

    kw::SceneManager::LoadScene("Load");
    std::shared_ptr<kw::SceneLoadOperation> op = kw::SceneManager::LoadSceneAsync(scene);
    if (base > 0 && window) base = window->Value();

    while (!op->isDone()) {
        // Loading claims 30% of what the bar has left: with base 0.5 and progress 1 the target is
        // 0.5 + 0.3 * 0.5 = 0.65.
        m_loadingTarget = base + op->progress() * 0.3f * (1 - base);
        if (LoadingUI* w = window.Get()) w->UpdateProgress(m_loadingTarget, 1);
        co_await kw::NextFrame();
    }

    if (GameBase* root = GameBase::Instance()) root->FreshUICam();
    if (followUp) co_await followUp();
    if (!window) window = UIManager::GetUI<LoadingUI>();
    m_loadingTarget = 1;
    if (LoadingUI* w = window.Get()) co_await w->CloseCoro();
    if (completion) completion();
}

}  // namespace kindwater
