/*
 * Hides all entries before activating the chosen one, so a failed Show leaves none visible.
 */
#include "src/ui/widgets/GroupIndexList.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace kindwater {

void GroupIndexList::FillFromChildren() {
    // A list that already has entries is kept, so repeated calls add no duplicates and children
    // added later are not picked up.
    if (!objs.empty()) return;
    for (kw::Transform* child : transform()->children()) objs.emplace_back(child->gameObject());
}

void GroupIndexList::HideAll() {
    for (auto& o : objs)
        if (o) o->SetActive(false);
}

void GroupIndexList::Awake() {
    FillFromChildren();
    HideAll();
}

void GroupIndexList::Show(int index) {
    // Lets Show work before Awake has filled the list.
    FillFromChildren();
    HideAll();
    if (index < 0 || index >= Count() || !objs[static_cast<size_t>(index)]) {
        kw::Log::Error("GroupIndexList ", gameObject()->name(), ": no entry ", index, " among ", Count());
        return;
    }
    objs[static_cast<size_t>(index)]->SetActive(true);
}

}  // namespace kindwater
