/*
 * Makes a tip from its template, hangs it under Node, or under this window's own transform when
 * Node is unset, and translates its terms.
 */
#include "src/gameplay/MainTipUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/res/ResourceManager.h"
#include "src/util/NodeUtils.h"

namespace kindwater {

kw::GameObject* MainTipUI::SetTip(const std::string& name) {
    kw::GameObject* tip = ResourceManager::AllocObjectSync(TIP_PATH + name);
    if (!tip) return nullptr;
    kw::Transform* t = tip->transform();
    NodeUtils::ResetParent(t, Node ? Node.Get() : transform());
    TranslateTerms(tip);
    return tip;
}

}  // namespace kindwater
