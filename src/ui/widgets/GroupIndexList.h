#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace kindwater {

// Shows exactly one of its entries (its children unless the template lists them).
class GroupIndexList : public kw::Component {
public:
    std::vector<kw::Ref<kw::GameObject>> objs;

    void Awake() override;
    // Shows the entry at index; an index out of range shows none (and logs an error).
    void Show(int index);
    int Count() const { return static_cast<int>(objs.size()); }

private:
    void FillFromChildren();
    void HideAll();
};

}  // namespace kindwater
