#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace kw {

// Engine reaches into components' bookkeeping fields; the friend declaration is on Component.
struct EngineAccess {
    static void Start(Component* c) {
        c->m_inStartQueue = false;
        if (c->m_started || !c->m_enableCalled || c->m_destroying) return;
        c->m_started = true;
        c->Start();
    }
    static void SetIndex(Component* c, int32_t index) { c->m_updateIndex = index; }
};

namespace {
struct HookEntry {
    int id;
    Engine::Phase phase;
    Engine::Hook hook;
};
struct EngineState {
    std::vector<Component*> updateList;  // holes (nullptr) are closed after the frame
    size_t holes = 0;
    std::vector<Ref<Component>> startQueue;
    std::vector<Ref<Object>> destroyQueue;
    std::vector<HookEntry> hooks;
    int nextHookId = 1;
    bool inFrame = false;
    bool hooksRemoved = false;  // during this frame
};
// Never destroyed: objects that outlive main (a bench's or a tool's static game) still remove
// their hooks and components on their way out.
EngineState& S() {
    static auto* s = new EngineState;
    return *s;
}

void RunHooks(Engine::Phase phase, float dt) {
    // Index loop over a list that a hook may extend; removed hooks are skipped by id.
    auto& hooks = S().hooks;
    for (size_t i = 0; i < hooks.size(); ++i) {
        if (hooks[i].phase != phase || !hooks[i].hook) continue;
        Engine::Hook h = hooks[i].hook;
        h(dt);
    }
}

void Compact() {
    auto& s = S();
    if (!s.holes) return;
    auto& list = s.updateList;
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[w] = list[r];
        EngineAccess::SetIndex(list[w], static_cast<int32_t>(w));
        ++w;
    }
    list.resize(w);
    s.holes = 0;
}
}  // namespace

void Engine::RegisterEnabled(Component* c) {
    auto& s = S();
    if (c->m_updateIndex < 0) {
        c->m_updateIndex = static_cast<int32_t>(s.updateList.size());
        s.updateList.push_back(c);
    }
    if (!c->m_started && !c->m_inStartQueue) {
        c->m_inStartQueue = true;
        s.startQueue.emplace_back(c);
    }
}

void Engine::UnregisterEnabled(Component* c) {
    auto& s = S();
    if (c->m_updateIndex >= 0) {
        s.updateList[static_cast<size_t>(c->m_updateIndex)] = nullptr;
        c->m_updateIndex = -1;
        ++s.holes;
    }
}

void Engine::QueueDestroy(Object* obj) { S().destroyQueue.emplace_back(obj); }

void Engine::FlushDestroyed() {
    auto& q = S().destroyQueue;
    // OnDestroy may queue more; keep going until the queue is empty.
    while (!q.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(q);
        for (auto& ref : batch)
            if (Object* o = ref.Get()) GameObject::DestroyImmediate(o);
    }
}

void Engine::Tick(float realDelta) {
    auto& s = S();
    s.inFrame = true;
    Time::Advance(realDelta);
    const float dt = Time::deltaTime();

    SceneManager::StepAsync();
    RunHooks(Phase::Input, dt);

    // Start runs before the first Update; components enabled during Start wait for it too.
    while (!s.startQueue.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(s.startQueue);
        for (auto& ref : batch)
            if (Component* c = ref.Get()) EngineAccess::Start(c);
    }

    // Only components present at the start of the pass run; newcomers start next frame.
    const size_t n = s.updateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = s.updateList[i];
        if (c && c->m_started) c->Update();
    }

    RoutineScheduler::Step(Time::frameCount(), dt);
    RunHooks(Phase::Tweens, dt);

    const size_t m = std::min(n, s.updateList.size());
    for (size_t i = 0; i < m; ++i) {
        Component* c = s.updateList[i];
        if (c && c->m_started) c->LateUpdate();
    }

    FlushDestroyed();
    Compact();
    RunHooks(Phase::EndOfFrame, dt);
    PlayerPrefs::Flush();
    RunHooks(Phase::Draw, dt);
    s.inFrame = false;
    // Hooks removed during the frame only went blank; left in the list, they would pile up
    // (one per asynchronous load) and slow every later frame.
    if (s.hooksRemoved) {
        s.hooks.erase(std::remove_if(s.hooks.begin(), s.hooks.end(), [](const HookEntry& h) { return !h.hook; }),
                      s.hooks.end());
        s.hooksRemoved = false;
    }
}

int Engine::AddHook(Phase phase, Hook hook) {
    auto& s = S();
    const int id = s.nextHookId++;
    s.hooks.push_back({id, phase, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    auto& hooks = S().hooks;
    for (auto& h : hooks)
        if (h.id == id) h.hook = nullptr;
    if (S().inFrame) S().hooksRemoved = true;
    else
        hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [](const HookEntry& h) { return !h.hook; }),
                    hooks.end());
}

void Engine::Reset() {
    auto& s = S();
    FlushDestroyed();
    SceneManager::UnloadAll();
    RoutineScheduler::Clear();
    s.updateList.clear();
    s.holes = 0;
    s.startQueue.clear();
    s.destroyQueue.clear();
    s.hooks.clear();
    s.inFrame = false;
    Time::Reset();
}

size_t Engine::HookCount() { return S().hooks.size(); }

size_t Engine::UpdateListSize() { return S().updateList.size() - S().holes; }

}  // namespace kw
