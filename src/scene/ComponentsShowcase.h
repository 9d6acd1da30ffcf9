#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "src/ui/widgets/InfiniteView.h"
#include "src/ui/widgets/ProgressBar.h"
#include "src/ui/widgets/StarList.h"
#include "src/ui/widgets/UIArrow.h"

namespace kindwater {

// Drives the "Components" scene, where every template component shows itself: the list gets
// its 100 rows, the bar, stars and arrow their values, the images their grey and dark looks,
// and the effects play (a burst every 0.6 s, sparkles following the mover).
class ComponentsShowcase : public kw::Component {
public:
    kw::Ref<InfiniteView> List;
    kw::Ref<ProgressBar> Bar;
    std::vector<kw::Ref<StarList>> Stars;
    kw::Ref<UIArrow> Arrow;
    kw::Ref<kw::Image> GreyImage;
    kw::Ref<kw::Image> DarkImage;
    kw::Ref<kw::Transform> BurstNode;
    kw::Ref<kw::Transform> Runner;

    static constexpr int StarCounts[5] = {0, 5, 8, 12, 18};

    void Start() override;

private:
    kw::Routine PlayEffects();
};

}  // namespace kindwater
