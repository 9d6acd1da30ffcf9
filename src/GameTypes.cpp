#include "src/GameTypes.h"

#include "engine/data/Registry.h"
#include "src/core/GameBase.h"
#include "src/gameplay/Battle.h"
#include "src/res/Atlas.h"
#include "src/res/PoolData.h"
#include "src/platform/analytics/AnalysisHolder.h"
#include "src/platform/login/LoginHolder.h"
#include "src/scene/InputManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/widgets/WidgetTypes.h"

namespace kindwater {

void RegisterGameTypes(kw::Registry& r) {
    Atlas::Register(r);
    r.Enum<Platform>("Platform")
        .Value("Tap", Platform::Tap)
        .Value("IOS", Platform::IOS)
        .Value("GP", Platform::GP)
        .Value("PC", Platform::PC);
    r.Enum<Platformtype>("Platformtype").Value("ios", Platformtype::ios).Value("gp", Platformtype::gp);
    r.Component<LoginHolder>("LoginHolder");
    r.Component<AnalysisHolder>("AnalysisHolder");
    r.Component<GameBase>("GameBase")
        .Field("Platform", &GameBase::Platform)
        .Field("AdsPlatform", &GameBase::AdsPlatform)
        .Field("LoadAb", &GameBase::LoadAb)
        .Field("IsChina", &GameBase::IsChina)
        .Field("LoginHolder", &GameBase::LoginHolder)
        .Field("AnalysisHolder", &GameBase::AnalysisHolder);
    r.Component<Battle>("Battle");
    r.Component<PoolData>("PoolData").Field("key", &PoolData::key);
    r.Value<CommonGroup>("CommonGroup")
        .Field("Path", &CommonGroup::Path)
        .Field("Node", &CommonGroup::Node)
        .Field("ObjList", &CommonGroup::ObjList)
        .Field("CacheList", &CommonGroup::CacheList);
    r.Component<BaseSlot>("BaseSlot").Field("Value", &BaseSlot::Value).Field("Btn", &BaseSlot::Btn);
    r.Component<InputManager>("InputManager").Field("Direction", &InputManager::Direction);
    RegisterWidgetTypes(r);
}

}  // namespace kindwater
