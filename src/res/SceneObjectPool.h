#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

// Scene objects made from template paths, handed out and taken back instead of being made and
// destroyed each time. Idle objects wait inactive under the pool's node, at most `max` per path;
// objects in use are not tracked.
class SceneObjectPool {
public:
    struct ObjPoolData {
        std::vector<kw::Ref<kw::GameObject>> Objs;  // the idle ones, last given back on top
        int32_t max = 0;
    };

    // The storage object is named `name` and placed under root (the active scene's root when
    // root is null); every new sub-pool gets `max` as its capacity.
    SceneObjectPool(const std::string& name, kw::Transform* root, int32_t max);

    // An active object at the scene root, reused or made from the template at path; nullptr when
    // the template cannot be loaded. The caller attaches and positions it.
    kw::GameObject* Spawn(const std::string& path);
    // True when the object was kept for reuse; false when it was destroyed or missing.
    bool Recycle(kw::GameObject* obj);
    // Sets the capacity of one path's sub-pool, making the sub-pool if needed.
    void SetPoolLimit(const std::string& path, int32_t count);
    // Destroys every idle object and forgets every sub-pool with its capacity.
    void Release();

    // Idle objects of a path (0 when it has no sub-pool).
    int32_t IdleCount(const std::string& path) const;

    std::map<std::string, ObjPoolData> pool;
    kw::Ref<kw::Transform> node;
    int32_t limit = 0;
};

}  // namespace kindwater
