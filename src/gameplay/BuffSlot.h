#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/assets/Sprite.h"
#include "engine/ui/AssetSlot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/config/BuffCfg.h"
#include "src/gameplay/Buff.h"

namespace kindwater {

// One live buff in the main window's buff list: its name and time left; pressing it opens the
// detail window.
class BuffSlot : public kw::Component {
public:
    kw::Ref<kw::Text> Name;
    kw::Ref<kw::Text> Value;
    kw::Ref<kw::Button> Btn;
    // Good and harmful buffs are told apart at a glance: the slot's body takes one of two looks.
    kw::Ref<kw::Image> Bg;
    kw::AssetSlot<kw::Sprite> GoodSprite;
    kw::AssetSlot<kw::Sprite> HarmSprite;

    // A buff that lowers what releases earn: a negative share, or a species or map turned harmful.
    static bool Harmful(const BuffCfg& cfg) { return cfg.Value < 0; }

    // Slots are reused by the group, so this replaces whatever the slot showed before.
    void SetUp(const std::shared_ptr<Buff>& buff);
    void ShowTime(int32_t seconds);
    void OnPress();

    std::shared_ptr<Buff> Shown() const { return buff.lock(); }

private:
    // Weak: an expired buff must not be kept alive by a cached slot.
    std::weak_ptr<Buff> buff;
};

}  // namespace kindwater
