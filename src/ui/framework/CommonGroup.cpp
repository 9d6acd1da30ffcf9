#include "src/ui/framework/CommonGroup.h"

#include "engine/core/Log.h"
#include "src/core/GameBase.h"
#include "src/res/ResourceManager.h"
#include "src/ui/framework/UIBase.h"
#include "src/util/NodeUtils.h"

namespace kindwater {

kw::GameObject* CommonGroup::AddSlotObject() {
    kw::GameObject* obj = nullptr;
    // Cached slots destroyed from outside are dropped, not reused.
    while (!obj && !CacheList.empty()) {
        obj = CacheList.back().Get();
        CacheList.pop_back();
        if (obj && obj->IsMarkedForDestroy()) obj = nullptr;
    }
    bool made = false;
    if (!obj) {
        made = true;
        obj = ResourceManager::AllocObjectSync(Path);
        if (!obj) {
            kw::Log::Error("未找到对象", Path);
            return nullptr;
        }
        if (GameBase* root = GameBase::Instance()) root->ShaderRecoverUI(obj);
    }

    obj->SetActive(true);
    kw::Transform* t = obj->transform();
    NodeUtils::ResetParent(t, Node.Get());
    t->SetAsLastSibling();
    // The cached slots stay behind the active ones.
    for (auto it = CacheList.rbegin(); it != CacheList.rend(); ++it)
        if (kw::GameObject* cached = it->Get()) cached->transform()->SetAsLastSibling();

    // A new slot's template texts follow its window's language like the window's own.
    if (made)
        if (UIBase* window = obj->GetComponentInParent<UIBase>()) window->TranslateTerms(obj);

    ObjList.emplace_back(obj);
    return obj;
}

void CommonGroup::Cache(kw::GameObject* obj) {
    obj->SetActive(false);
    CacheList.emplace_back(obj);
    obj->transform()->SetAsLastSibling();
}

void CommonGroup::RemoveSlot(kw::GameObject* obj) {
    if (!obj) return;
    for (auto it = ObjList.begin(); it != ObjList.end(); ++it) {
        if (it->Get() != obj) continue;
        // Out of the list first, so a slot that reacts to being disabled sees a settled group.
        ObjList.erase(it);
        Cache(obj);
        return;
    }
}

void CommonGroup::RemoveAt(int32_t index) {
    if (index < 0 || index >= Count()) {
        kw::Log::Error("CommonGroup.RemoveAt(", index, ") of ", Path, ": the group has ", Count(),
                       " slots; check Count first");
        return;
    }
    kw::GameObject* obj = ObjList[index].Get();
    ObjList.erase(ObjList.begin() + index);
    if (obj) Cache(obj);
}

void CommonGroup::Clear() {
    // Walk our own copy: a slot disabled here may call back into the group.
    std::vector<kw::Ref<kw::GameObject>> active;
    active.swap(ObjList);
    for (const auto& ref : active)
        if (kw::GameObject* obj = ref.Get()) Cache(obj);
}

}  // namespace kindwater
