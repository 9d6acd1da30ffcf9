#include "src/gameplay/MainTipUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/res/ResourceManager.h"

namespace kindwater {

kw::GameObject* MainTipUI::SetTip(const std::string& name) {
    kw::GameObject* tip = ResourceManager::AllocObjectSync(TIP_PATH + name);
    if (!tip) return nullptr;
    kw::Transform* t = tip->transform();
    t->SetParent(Node ? Node.Get() : transform(), false);
    t->SetLocalPosition({0, 0, 0});
    t->SetLocalScale({1, 1, 1});
    t->SetLocalRotation(kw::Quat::Identity());
    TranslateTerms(tip);
    return tip;
}

}  // namespace kindwater
