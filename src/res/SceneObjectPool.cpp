/*
 * Hands out scene objects by template path and keeps returned ones for reuse, so a path's template
 * is allocated again only when no usable idle object is on top of its stack. Spawn tags each new
 * object with its path in PoolData, and Recycle reads that key to find the sub-pool. The idle flag
 * on the same component guards against storing one object twice. The Ref entries may outlive their
 * objects, which is why they are checked on the way out.
 */
#include "src/res/SceneObjectPool.h"

#include "engine/core/Log.h"
#include "src/res/IPoolable.h"
#include "src/res/PoolData.h"
#include "src/res/ResourceManager.h"
#include "src/util/NodeUtils.h"

namespace kindwater {
namespace {

bool Usable(kw::GameObject* go) { return go && !go->IsMarkedForDestroy(); }

}  // namespace

SceneObjectPool::SceneObjectPool(const std::string& name, kw::Transform* root, int32_t max) : limit(max) {
    kw::GameObject* storage = kw::GameObject::Create(name, root);
    NodeUtils::ResetParent(storage->transform(), root);
    node = storage->transform();
}

kw::GameObject* SceneObjectPool::Spawn(const std::string& path) {
    auto [it, made] = pool.try_emplace(path);
    ObjPoolData& sub = it->second;
    // Only a new sub-pool takes the default, so a capacity set by SetPoolLimit before the first
    // Spawn survives.
    if (made) sub.max = limit;

    kw::GameObject* obj = nullptr;
    if (!sub.Objs.empty()) {
        obj = sub.Objs.back().Get();
        sub.Objs.pop_back();
        if (!Usable(obj)) obj = nullptr;  // destroyed while it waited
    }
    if (!obj) {
        obj = ResourceManager::AllocObjectSync(path);
        if (!obj) return nullptr;
        obj->AddComponent<PoolData>()->key = path;
    }
    if (auto* data = obj->GetComponent<PoolData>()) data->idle = false;

    // A reused object is still inactive and under the storage node while OnSpawn runs.
    if (auto* poolable = obj->GetComponent<IPoolable>()) poolable->OnSpawn();
    obj->transform()->SetParent(nullptr);
    obj->SetActive(true);
    return obj;
}

bool SceneObjectPool::Recycle(kw::GameObject* obj) {
    if (!obj) return false;
    auto* data = obj->GetComponent<PoolData>();
    if (data && data->idle) {
        // Storing it again would hand one object to two callers later.
        kw::Log::Warning("Recycle of '", obj->name(), "': it is already idle in a pool; give an object back once");
        return true;
    }
    if (auto* poolable = obj->GetComponent<IPoolable>()) poolable->OnRecycle();

    kw::Transform* storage = node.Get();
    if (data && storage && Usable(obj)) {
        auto it = pool.find(data->key);
        // A path forgotten by Release fails the lookup, and a max of 0 keeps nothing; both end in
        // Destroy below.
        if (it != pool.end() && static_cast<int32_t>(it->second.Objs.size()) < it->second.max) {
            NodeUtils::ResetParent(obj->transform(), storage);
            obj->SetActive(false);
            data->idle = true;
            it->second.Objs.emplace_back(obj);
            return true;
        }
    }
    kw::GameObject::Destroy(obj);
    return false;
}

// Lowering the capacity evicts nothing already idle; it only stops further objects from being
// kept.
void SceneObjectPool::SetPoolLimit(const std::string& path, int32_t count) { pool[path].max = count; }

void SceneObjectPool::Release() {
    for (auto& [path, sub] : pool) {
        while (!sub.Objs.empty()) {
            if (kw::GameObject* obj = sub.Objs.back().Get()) kw::GameObject::Destroy(obj);
            sub.Objs.pop_back();
        }
    }
    pool.clear();
}

int32_t SceneObjectPool::IdleCount(const std::string& path) const {
    auto it = pool.find(path);
    return it == pool.end() ? 0 : static_cast<int32_t>(it->second.Objs.size());
}

}  // namespace kindwater
