#include "src/gameplay/MeritTip.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/res/PoolManager.h"

namespace kindwater {

void MeritTipSlot::OnSpawn() { delay = Delay; }

void MeritTipSlot::Update() {
    delay -= kw::Time::deltaTime();
    if (delay > 0) return;
    PoolManager* pools = PoolManager::Instance();
    if (pools && pools->MeritTip && pools->MeritTip->Recycle(gameObject())) return;
    // Without its pool the tip would float forever.
    gameObject()->SetActive(false);
}

}  // namespace kindwater
