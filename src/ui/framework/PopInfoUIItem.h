#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/res/IPoolable.h"
#include "src/ui/framework/PopInfoData.h"

namespace kindwater {

// One notice on screen; it goes back to the MessageTip pool when its time is up.
class PopInfoUIItem : public kw::Component, public IPoolable {
public:
    float Delay = 2.f;  // the template's value is the item's lifetime
    kw::Ref<kw::Image> Icon;
    kw::Ref<kw::Text> Str;
    bool isClear = false;
    float oriDelay = 0;

    void Awake() override { oriDelay = Delay; }
    void Update() override;
    void SetUp(const PopInfoData& notice);
    void OnSpawn() override;
    void OnRecycle() override { Delay = oriDelay; }
};

}  // namespace kindwater
