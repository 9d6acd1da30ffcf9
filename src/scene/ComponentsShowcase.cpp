/*
 * Start() fills the widgets with sample values, then hands over to the PlayEffects() routine. Each
 * reference is tested or passed on separately, so a scene may leave some unset.
 */
#include "src/scene/ComponentsShowcase.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "src/res/EffectManager.h"
#include "src/res/PoolManager.h"
#include "src/ui/widgets/ImageExtensions.h"

namespace kindwater {

void ComponentsShowcase::Start() {
    if (InfiniteView* list = List.Get()) {
        // Set before Init so that rows filled during it already get their label and stripe colour.
        list->onInitializeItem = [](kw::GameObject* item, int32_t row) {
            if (auto* label = item->GetComponentInChildren<kw::Text>()) label->SetText("Row " + item->name());
            if (auto* bg = item->GetComponent<kw::Image>())
                bg->color = row % 2 == 0 ? kw::Color{0.85f, 0.93f, 0.86f, 1} : kw::Color{0.98f, 0.9f, 0.78f, 1};
        };
        list->Init(100);
    }
    if (ProgressBar* bar = Bar.Get()) {
        bar->Max(10);
        bar->Value(7);
    }
    // Stops at the shorter of the two lists, so extra stars keep their own look.
    for (size_t i = 0; i < Stars.size() && i < std::size(StarCounts); ++i)
        if (StarList* stars = Stars[i].Get()) stars->SetStar(StarCounts[i]);
    if (UIArrow* arrow = Arrow.Get()) {
        // This Start takes a position and is the arrow's tail, not the component's start-up
        // method.
        arrow->Start(arrow->transform()->localPosition());
        arrow->End(arrow->transform()->localPosition() + kw::Vec3{360, 80, 0});
    }
    ImageExtensions::SetGray(GreyImage.Get(), true);
    ImageExtensions::SetDark(DarkImage.Get(), true);
    StartRoutine(PlayEffects());
}

kw::Routine ComponentsShowcase::PlayEffects() {
    PoolManager* pools = PoolManager::Instance();
    // The routine waits for the pools before asking for its first effect.
    if (!pools->Effect) co_await pools->Init(this);
    EffectManager* effects = EffectManager::Instance();
    if (Runner) effects->PlayEffectFollow("Sparkle", Runner.Get(), 1);
    // Runs without an end of its own; BurstNode is tested anew each round.
    while (true) {
        if (BurstNode) effects->PlayEffectFollow("ChestOpen", BurstNode.Get(), 3);
        co_await kw::Seconds(0.6f);
    }
}

}  // namespace kindwater
