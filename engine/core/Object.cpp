#include "engine/core/Object.h"

namespace kw {

// The table is never destroyed: objects kept by other statics (asset caches) are released
// while the process exits, after a table destroyed in its turn would be gone.
std::vector<ObjectTable::Slot>& ObjectTable::slots() {
    static auto* s = new std::vector<Slot>(1);  // slot 0 is the null slot
    return *s;
}

std::vector<uint32_t>& ObjectTable::freeList() {
    static auto* f = new std::vector<uint32_t>;
    return *f;
}

uint32_t ObjectTable::Acquire(Object* obj, uint32_t& generation) {
    auto& s = slots();
    auto& f = freeList();
    uint32_t index;
    if (!f.empty()) {
        index = f.back();
        f.pop_back();
    } else {
        index = static_cast<uint32_t>(s.size());
        s.push_back({});
    }
    s[index].ptr = obj;
    generation = s[index].generation;
    return index;
}

void ObjectTable::Release(uint32_t slot) {
    if (slot == 0) return;
    auto& s = slots()[slot];
    if (!s.ptr) return;
    s.ptr = nullptr;
    ++s.generation;
    freeList().push_back(slot);
    if (s_releaseWatch) s_releaseWatch(slot);
}

size_t ObjectTable::LiveCount() { return slots().size() - 1 - freeList().size(); }

Object::Object() { m_slot = ObjectTable::Acquire(this, m_generation); }

Object::~Object() { InvalidateRefs(); }

void Object::InvalidateRefs() {
    if (m_released) return;
    m_released = true;
    ObjectTable::Release(m_slot);
}

}  // namespace kw
