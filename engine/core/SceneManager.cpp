/*
 * Swaps the active scene for another, at once or spread over ticks, and keeps a second scene that
 * the swap leaves alone. All calls share one state: the loader, both scenes, the queue of waiting
 * loads and the loaded callback. Both ways prepare first and replace the active scene after that
 * succeeds, so a name that can't be prepared leaves the current scene standing. Queued loads move
 * on when StepAsync is called, and the front one must finish or fail before the next starts.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace kw {
namespace {
struct PendingLoad {
    std::string name;
    std::shared_ptr<SceneLoadOperation> op;
    std::shared_ptr<void> prepared;
    // 0 waits for Prepare, 1 is prepared and settling, 2 swaps in on the next step.
    int stage = 0;
};
struct SceneState {
    std::shared_ptr<SceneLoader> loader;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::vector<PendingLoad> pending;
    std::function<void(Scene*)> onLoaded;
};
SceneState& State() {
    static SceneState s;
    return s;
}

void DestroyRoots(Scene* scene) {
    // The first load has no old scene, and UnloadAll may find either scene missing.
    if (!scene) return;
    // Copy: destruction edits the list.
    std::vector<GameObject*> roots = scene->roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) GameObject::DestroyImmediate(*it);
}
}  // namespace

namespace {
// Destroys the current scene's objects (the surviving ones live elsewhere) and makes the new one.
Scene* ReplaceActive(const std::string& name) {
    auto& s = State();
    // Taken out of the state first, so the active scene reads as null while its objects are
    // destroyed. The old Scene itself is freed on return, after its roots are gone.
    std::unique_ptr<Scene> old = std::move(s.active);
    DestroyRoots(old.get());
    s.active = std::make_unique<Scene>(name);
    return s.active.get();
}
}  // namespace

void SceneManager::SetLoader(std::shared_ptr<SceneLoader> loader) { State().loader = std::move(loader); }

bool SceneManager::LoadScene(const std::string& name) {
    auto& s = State();
    if (!s.loader) {
        Log::Error("Scene '", name, "' couldn't be loaded: no scene loader is installed");
        return false;
    }
    // Comes before ReplaceActive because the swap can't be undone.
    auto prepared = s.loader->Prepare(name);
    if (!prepared) {
        Log::Error("Scene '", name, "' couldn't be loaded: it is missing or malformed");
        return false;
    }
    Scene* scene = ReplaceActive(name);
    // A partial build still counts as loaded: the old scene is already gone, so the callback runs
    // and the result is true.
    if (!s.loader->Build(prepared, *scene)) {
        Log::Error("Scene '", name, "' was only partly built");
    }
    if (s.onLoaded) s.onLoaded(scene);
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    // Nothing is read yet. The operation is shared with the queue entry, so the caller's copy
    // outlives the entry.
    State().pending.push_back({name, op, nullptr, 0});
    return op;
}

void SceneManager::StepAsync() {
    auto& s = State();
    if (s.pending.empty()) return;
    // One load at a time, one stage per frame: read and parse, settle, then swap in.
    PendingLoad& p = s.pending.front();
    switch (p.stage) {
        case 0:
            p.prepared = s.loader ? s.loader->Prepare(p.name) : nullptr;
            if (!p.prepared) {
                Log::Error("Scene '", p.name, "' couldn't be loaded: it is missing or malformed");
                // Failure also ends in progress 1 and done, so a polling routine stops waiting;
                // the loaded callback is not called.
                p.op->m_progress = 1;
                p.op->m_done = true;
                s.pending.erase(s.pending.begin());
                return;
            }
            p.op->m_progress = 0.5f;
            p.stage = 1;
            break;
        case 1:
            p.op->m_progress = 0.9f;
            p.stage = 2;
            break;
        default: {
            // Leaves the queue before the swap, because destroying, building or the callback may
            // queue another load, and a growing vector would leave p dangling.
            PendingLoad done = std::move(p);
            s.pending.erase(s.pending.begin());
            Scene* scene = ReplaceActive(done.name);
            if (!s.loader->Build(done.prepared, *scene)) Log::Error("Scene '", done.name, "' was only partly built");
            done.op->m_progress = 1;
            done.op->m_done = true;
            if (s.onLoaded) s.onLoaded(scene);
            break;
        }
    }
}

Scene* SceneManager::GetActiveScene() { return State().active.get(); }

Scene* SceneManager::EnsureActiveScene() {
    auto& s = State();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return s.active.get();
}

Scene* SceneManager::DontDestroyOnLoadScene() {
    auto& s = State();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return s.persistent.get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
    auto& s = State();
    std::vector<Scene*> out;
    if (s.active) out.push_back(s.active.get());
    if (s.persistent) out.push_back(s.persistent.get());
    return out;
}

void SceneManager::UnloadAll() {
    auto& s = State();
    s.pending.clear();
    DestroyRoots(s.active.get());
    DestroyRoots(s.persistent.get());
    s.active.reset();
    s.persistent.reset();
}

// Handed out by reference for the caller to assign; there is one slot, so a new callback replaces
// the old.
std::function<void(Scene*)>& SceneManager::OnSceneLoaded() { return State().onLoaded; }

}  // namespace kw
