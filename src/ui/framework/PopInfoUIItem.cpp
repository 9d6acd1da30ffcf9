/*
 * Fills one pooled notice, counts its time down each frame, then recycles it or, without a pool,
 * destroys it.
 */
#include "src/ui/framework/PopInfoUIItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/res/PoolManager.h"

namespace kindwater {

void PopInfoUIItem::SetUp(const PopInfoData& notice) {
    if (Icon) {
        kw::Sprite* sprite = notice.Icon.Get();
        if (sprite) Icon->SetSprite(sprite);
        // A notice without a sprite hides the icon, so a reused item cannot show the previous
        // notice's picture.
        Icon->gameObject()->SetActive(sprite != nullptr);
    }
    if (Str) Str->SetText(notice.Str);
}

void PopInfoUIItem::Update() {
    Delay -= kw::Time::deltaTime();
    // isClear lets the item leave once only, until OnSpawn resets it.
    if (Delay >= 0 || isClear) return;
    SceneObjectPool* pool = PoolManager::Instance()->MessageTip.get();
    // Without its pool (a test scene) the item still has to leave the screen.
    if (pool) pool->Recycle(gameObject());
    else kw::GameObject::Destroy(gameObject());
    isClear = true;
}

void PopInfoUIItem::OnSpawn() {
    isClear = false;
    Delay = oriDelay;
}

}  // namespace kindwater
