#pragma once
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace kindwater {

// Up to six stars whose colour tells how many full sets of six have been reached: 5 is five gold
// stars, 8 six stars of which the first two are green, 18 six pink ones.
class StarList : public kw::Component {
public:
    static constexpr std::array<const char*, 3> starIcons = {"Res/starGold", "Res/starGreen", "Res/starPink"};
    static constexpr int MaxStars = 18;

    std::vector<kw::Ref<kw::Image>> stars;

    void Awake() override;
    // n from 0 to 18; outside that range it is clamped (and a warning logged).
    void SetStar(int n);
};

}  // namespace kindwater
