/*
 * Runs one pooled merit tip: OnSpawn clears it, Add raises the total and restarts the countdown,
 * and Update returns it to the pool when time runs out.
 */
#include "src/gameplay/MeritTip.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "src/res/PoolManager.h"

namespace kindwater {

void MeritTipSlot::OnSpawn() {
    delay = Delay;
    Total = 0;
}

void MeritTipSlot::Add(int32_t merit) {
    Total += merit;
    delay = Delay;
    if (!Value) return;
    const std::string term = kw::Localization::Translate("Merit");
    Value->SetText(Total < 0 ? "<color=#FF9B91>" + term + std::to_string(Total) + "</color>"
                             : "<color=#7AEB38>" + term + "+" + std::to_string(Total) + "</color>");
}

bool MeritTipSlot::Takes(int32_t merit) const {
    if (delay <= 0 || !gameObject()->activeInHierarchy()) return false;
    // A total of 0 counts as a gain, so a fresh tip refuses a loss here; its first merit has to go
    // straight to Add.
    return (Total < 0) == (merit < 0);
}

void MeritTipSlot::Update() {
    delay -= kw::Time::deltaTime();
    if (delay > 0) return;
    PoolManager* pools = PoolManager::Instance();
    if (pools && pools->MeritTip && pools->MeritTip->Recycle(gameObject())) return;
    // Without its pool the tip would float forever.
    gameObject()->SetActive(false);
}

}  // namespace kindwater
