/*
 * Places a pooled tip over a scene object and keeps it there while its Life runs down. SetUp must
 * follow OnSpawn, which clears the target and parent that Update reads.
 */
#include "src/ui/framework/SlotTip.h"

#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/UIUtils.h"
#include "src/util/MathG.h"

namespace kindwater {

void SlotTip::SetUp(kw::RectTransform* parentRect, kw::Transform* target, int64_t value) {
    parent = parentRect;
    Target = target;
    // Zero and negative values leave the text blank.
    if (Text) Text->SetText(value > 0 ? std::to_string(value) : std::string());
    kw::Transform* t = transform();
    MathG::ResetNode(t, parentRect);
    FixPos = {kw::Random::Range(-Scatter, Scatter), kw::Random::Range(-Scatter, Scatter)};
}

void SlotTip::Update() {
    // Once the target is gone, the tip stays at the last known Position.
    if (Target) Position = Target->position();
    if (parent) {
        const kw::Vec2 p = UIUtils::TransPointWorldToUI(parent.Get(), Position);
        // A target at (100, 50) with FixPos (-10, 20) puts the tip at (90, 70).
        transform()->SetLocalPosition({p.x + FixPos.x, p.y + FixPos.y, 0});
    }
    if (Life > 0) Life -= kw::Time::deltaTime();
}

void SlotTip::OnSpawn() {
    Target = nullptr;
    parent = nullptr;
    Life = LifeTime;
    MsgManager::Instance()->AddObserver(MsgDefine::CAM_LENGTH_PERC, MsgHandler(this, &SlotTip::CamPerc));
}

void SlotTip::OnRecycle() {
    Target = nullptr;
    parent = nullptr;
    Life = LifeTime;
    // Must name the same message and handler as OnSpawn, or the recycled tip would go on being
    // scaled.
    MsgManager::Instance()->RemoveObserver(MsgDefine::CAM_LENGTH_PERC, MsgHandler(this, &SlotTip::CamPerc));
}

void SlotTip::CamPerc(MsgData& data) {
    if (ScaleNode) ScaleNode->SetLocalScale({data.float1, data.float1, data.float1});
}

}  // namespace kindwater
