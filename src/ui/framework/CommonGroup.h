#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace kindwater {

// Fills one container of a window with copies of one slot template. A removed slot is only
// deactivated and cached; the next added slot reuses the one removed last, so a group never
// holds more objects than the most it has shown. Among Node's children the active slots come
// first, in ObjList order, the cached ones after them.
class CommonGroup {
public:
    std::string Path;                          // asset path of the slot template (editor)
    kw::Ref<kw::Transform> Node;               // container of the slots (editor)
    std::vector<kw::Ref<kw::GameObject>> ObjList;    // the active slots, in the order added
    std::vector<kw::Ref<kw::GameObject>> CacheList;  // the cached slots, last removed on top

    // The T of a slot now active at the end of the group; nullptr when no slot could be made
    // (or the slot has no T).
    template <class T>
    T* AddSlot() {
        kw::GameObject* obj = AddSlotObject();
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    // The T of every active slot, in ObjList order; an entry is nullptr where the slot is gone
    // or has no T, so indices match RemoveAt's.
    template <class T>
    std::vector<T*> Slots() const {
        std::vector<T*> out;
        out.reserve(ObjList.size());
        for (const auto& ref : ObjList) {
            kw::GameObject* obj = ref.Get();
            out.push_back(obj ? obj->GetComponent<T>() : nullptr);
        }
        return out;
    }

    // Caches the slot; nothing when it is not an active slot of this group.
    void RemoveSlot(kw::GameObject* obj);
    // Caches ObjList[index]; an index outside the list is refused with an error.
    void RemoveAt(int32_t index);
    // Caches every active slot; the last of them is the first to be reused.
    void Clear();

    int32_t Count() const { return static_cast<int32_t>(ObjList.size()); }
    int32_t CacheCount() const { return static_cast<int32_t>(CacheList.size()); }

private:
    kw::GameObject* AddSlotObject();
    void Cache(kw::GameObject* obj);
};

}  // namespace kindwater
