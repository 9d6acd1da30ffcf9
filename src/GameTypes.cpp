#include "src/GameTypes.h"

#include "engine/data/Registry.h"
#include "src/core/GameBase.h"

namespace kindwater {

void RegisterGameTypes(kw::Registry& r) {
    r.Enum<Platform>("Platform")
        .Value("Tap", Platform::Tap)
        .Value("IOS", Platform::IOS)
        .Value("GP", Platform::GP)
        .Value("PC", Platform::PC);
    r.Enum<Platformtype>("Platformtype").Value("ios", Platformtype::ios).Value("gp", Platformtype::gp);
    r.Component<GameBase>("GameBase")
        .Field("Platform", &GameBase::Platform)
        .Field("AdsPlatform", &GameBase::AdsPlatform)
        .Field("LoadAb", &GameBase::LoadAb)
        .Field("IsChina", &GameBase::IsChina);
}

}  // namespace kindwater
