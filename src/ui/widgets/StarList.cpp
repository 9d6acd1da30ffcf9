/*
 * Shows a count as star images, using one sprite per full set of six. Awake gathers the images
 * from the child objects, in child order, and SetStar needs that list: before Awake it has nothing
 * to show.
 */
#include "src/ui/widgets/StarList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "src/res/AtlasManager.h"

namespace kindwater {

void StarList::Awake() {
    stars.clear();
    for (kw::Transform* child : transform()->children())
        if (auto* image = child->gameObject()->GetComponent<kw::Image>()) stars.emplace_back(image);
}

void StarList::SetStar(int n) {
    if (n < 0 || n > MaxStars) {
        kw::Log::Warning("StarList ", gameObject()->name(), ": ", n, " stars is out of 0..", MaxStars);
        n = std::clamp(n, 0, MaxStars);
    }
    for (auto& star : stars)
        if (star) star->gameObject()->SetActive(false);
    // For 8, tier is 1: six stars get icon 0, then the first two are overwritten with icon 1, so
    // the order of the two show calls matters.
    const int tier = n / 6;
    auto show = [this](int count, int icon) {
        // Reached at 18, where tier is 3: the second call asks for icon 3 of 3, and returning here
        // leaves the six icon-2 stars as they are.
        if (icon < 0 || icon >= static_cast<int>(starIcons.size())) return;
        kw::Sprite* sprite = AtlasManager::GetSprite(starIcons[static_cast<size_t>(icon)]);
        for (int i = 0; i < count && i < static_cast<int>(stars.size()); ++i) {
            kw::Image* image = stars[static_cast<size_t>(i)].Get();
            if (!image) continue;
            image->gameObject()->SetActive(true);
            image->SetSprite(sprite);
        }
    };
    if (n > 5) show(6, tier - 1);
    show(n % 6, tier);
}

}  // namespace kindwater
