/*
 * Fills a kw::Registry with the C++ types that scenes and templates refer to by string.
 * RegisterAllTypes adds the engine's groups and then calls RegisterGameTypes, which mixes direct
 * Enum, Value and Component entries with the Register functions of classes and groups that
 * describe themselves. An entry ties a text name to an enumerator or a member pointer, so the
 * string has to keep the spelling used in the documents even when the C++ name changes. The
 * results go into the registry passed in; no state is kept here.
 */
#include "src/GameTypes.h"

#include "engine/anim/AudioAnimTypes.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/Registry.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/ui/AssetSlotTraits.h"
#include "engine/ui/UiControlTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/audio/DelayMute.h"
#include "src/audio/MuteUI.h"
#include "src/core/GameBase.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/gameplay/BannerUI.h"
#include "src/gameplay/BookButton.h"
#include "src/gameplay/CreatureBookUI.h"
#include "src/gameplay/SettingsButton.h"
#include "src/gameplay/SettingsUI.h"
#include "src/gameplay/StatsUI.h"
#include "src/gameplay/WelcomeBackUI.h"
#include "src/gameplay/Guide.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/BuffSlot.h"
#include "src/gameplay/FlyItem.h"
#include "src/gameplay/MainTipUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapPosSlot.h"
#include "src/gameplay/MeritTip.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/gameplay/StartUI.h"
#include "src/res/Atlas.h"
#include "src/res/PoolData.h"
#include "src/platform/ads/AdsTypes.h"
#include "src/platform/analytics/AnalysisFirebase.h"
#include "src/platform/analytics/AnalysisHolder.h"
#include "src/platform/login/LoginHolder.h"
#include "src/platform/login/LoginTypes.h"
#include "src/scene/CamController.h"
#include "src/scene/InputManager.h"
#include "src/scene/SceneTypes.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/DialogTypes.h"
#include "src/ui/widgets/WidgetTypes.h"
#include "src/core/LoadingUI.h"
#include "src/core/SceneHelper.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/framework/UIClose.h"
#include "src/ui/framework/UIModelBG.h"

namespace kindwater {

// SetUpGame passes the shared Registry::Instance(), but a caller may pass a registry of its own,
// as the document fuzzer does. New registrations must go through the parameter, or they would be
// absent from such a private registry.
void RegisterAllTypes(kw::Registry& registry) {
    kw::RegisterCoreTypes(registry);
    kw::RegisterAudioAnimTypes(registry);
    kw::RegisterParticleTypes(registry);
    kw::RegisterUiTypes(registry);
    kw::RegisterUiControlTypes(registry);
    // The game's entries come last, when the engine's types are already in the registry.
    RegisterGameTypes(registry);
}

// A new member that documents should set needs a Field call, here or in the class's own Register;
// without one the registry has no name for it. A derived component also needs its kw::Base tag to
// get at the fields listed for its base.
void RegisterGameTypes(kw::Registry& r) {
    Atlas::Register(r);
    RegisterSceneTypes(r);
    // The strings are the spellings for document text: "GP" stands for Platform::GP. A new
    // enumerator needs its own Value line before a document can name it.
    r.Enum<Platform>("Platform")
        .Value("Tap", Platform::Tap)
        .Value("IOS", Platform::IOS)
        .Value("GP", Platform::GP)
        .Value("PC", Platform::PC);
    // A separate enum from Platform, with its own lower-case spellings: "ios" belongs here and
    // "IOS" to the one above.
    r.Enum<Platformtype>("Platformtype").Value("ios", Platformtype::ios).Value("gp", Platformtype::gp);
    r.Component<AnalysisHolder>("AnalysisHolder");
    // The tag names the direct base, which is registered on the line before.
    r.Component<AnalysisFirebase>("AnalysisFirebase", kw::Base<AnalysisHolder>{});
    r.Component<DelayMute>("DelayMute").Field("main", &DelayMute::main);
    // LoginHolder and AnalysisHolder are members here, although the same words also name types.
    // IsChina decides in StartWhenReady whether play begins through StartAnti or directly through
    // StartBattle.
    r.Component<GameBase>("GameBase")
        .Field("Platform", &GameBase::Platform)
        .Field("AdsPlatform", &GameBase::AdsPlatform)
        .Field("LoadAb", &GameBase::LoadAb)
        .Field("IsChina", &GameBase::IsChina)
        .Field("LoginHolder", &GameBase::LoginHolder)
        .Field("AnalysisHolder", &GameBase::AnalysisHolder);
    // No fields are exposed, but the name still matters: StartWhenReady logs an error and starts
    // no game when Battle::Instance() is null.
    r.Component<Battle>("Battle");
    // No base is given, so Value and Btn are listed in full; the BaseSlot entry further down has
    // fields of the same names but adds nothing to this one.
    r.Component<BuffSlot>("BuffSlot")
        .Field("Name", &BuffSlot::Name)
        .Field("Value", &BuffSlot::Value)
        .Field("Btn", &BuffSlot::Btn)
        .Field("Bg", &BuffSlot::Bg)
        .Field("GoodSprite", &BuffSlot::GoodSprite)
        .Field("HarmSprite", &BuffSlot::HarmSprite);
    r.Component<BagSlot>("BagSlot")
        .Field("Icon", &BagSlot::Icon)
        .Field("Name", &BagSlot::Name)
        .Field("Num", &BagSlot::Num)
        .Field("MainNode", &BagSlot::MainNode)
        .Field("DragNode", &BagSlot::DragNode)
        .Field("Name2", &BagSlot::Name2)
        .Field("NumTip", &BagSlot::NumTip)
        .Field("DropTip", &BagSlot::DropTip);
    r.Component<MeritTipSlot>("MeritTipSlot").Field("Value", &MeritTipSlot::Value).Field("Delay", &MeritTipSlot::Delay);
    r.Component<PoolData>("PoolData").Field("key", &PoolData::key);
    // Registered through Value rather than Component: it is plain data held inside another type's
    // field, not something attached to an object by itself.
    r.Value<CommonGroup>("CommonGroup")
        .Field("Path", &CommonGroup::Path)
        .Field("Node", &CommonGroup::Node)
        .Field("ObjList", &CommonGroup::ObjList)
        .Field("CacheList", &CommonGroup::CacheList);
    r.Component<BaseSlot>("BaseSlot").Field("Value", &BaseSlot::Value).Field("Btn", &BaseSlot::Btn);
    // Registered ahead of UIBase, which has a field of the same name.
    r.Enum<UIType>("UIType")
        .Value("TypeNormal", UIType::TypeNormal)
        .Value("TypeFullScreen", UIType::TypeFullScreen)
        .Value("TypeModel", UIType::TypeModel)
        .Value("TypeModelStay", UIType::TypeModelStay)
        .Value("TypeGuide", UIType::TypeGuide);
    r.Enum<UIStackIndex>("UIStackIndex")
        .Value("StackBottom", UIStackIndex::StackBottom)
        .Value("StackNormal", UIStackIndex::StackNormal)
        .Value("StackTop", UIStackIndex::StackTop)
        .Value("StackTopTop", UIStackIndex::StackTopTop)
        .Value("StackSystem", UIStackIndex::StackSystem);
    // UIStack, UIType and zDeep are listed once, here. The components below that carry
    // kw::Base<UIBase> build on this entry, so a field common to them belongs in this chain, and
    // this entry stays ahead of theirs.
    r.Component<UIBase>("UIBase")
        .Field("UIStack", &UIBase::UIStack)
        .Field("UIType", &UIBase::UIType)
        .Field("zDeep", &UIBase::zDeep);
    r.Component<UIClose>("UIClose", kw::Base<UIBase>{})
        .Field("Anim", &UIClose::Anim)
        .Field("Mute", &UIClose::Mute);
    r.Component<UIModelBG>("UIModelBG").Field("image", &UIModelBG::image);
    r.Component<SceneHelper>("SceneHelper")
        .Field("FakeLights", &SceneHelper::FakeLights)
        .Field("Camera", &SceneHelper::Camera)
        .Field("Nodes", &SceneHelper::Nodes);
    r.Component<LoadingUI>("LoadingUI", kw::Base<UIBase>{}).Field("loadBarSlider", &LoadingUI::loadBarSlider);
    // Adds no fields of its own; what a document can set on it comes from UIBase.
    r.Component<MuteUI>("MuteUI", kw::Base<UIBase>{});
    r.Component<BuffInfoUI>("BuffInfoUI", kw::Base<UIBase>{})
        .Field("Title", &BuffInfoUI::Title)
        .Field("Desc", &BuffInfoUI::Desc)
        .Field("Desc2", &BuffInfoUI::Desc2)
        .Field("TimeLate", &BuffInfoUI::TimeLate)
        .Field("BgBtn", &BuffInfoUI::BgBtn);
    r.Component<WelcomeBackUI>("WelcomeBackUI", kw::Base<UIBase>{})
        .Field("Away", &WelcomeBackUI::Away)
        .Field("Gained", &WelcomeBackUI::Gained)
        .Field("Full", &WelcomeBackUI::Full)
        .Field("OkBtn", &WelcomeBackUI::OkBtn);
    r.Component<InputManager>("InputManager").Field("Cam", &InputManager::Cam).Field("Direction", &InputManager::Direction);
    r.Component<StartUI>("StartUI", kw::Base<UIBase>{}).Field("Start", &StartUI::Start);
    r.Component<FlyItem>("FlyItem");
    r.Component<MainTipUI>("MainTipUI", kw::Base<UIBase>{}).Field("Node", &MainTipUI::Node);
    r.Component<MapPosSlot>("MapPosSlot")
        .Field("Icon", &MapPosSlot::Icon)
        .Field("Title", &MapPosSlot::Title)
        .Field("Btn", &MapPosSlot::Btn);
    r.Component<MapSelectUI>("MapSelectUI", kw::Base<UIBase>{})
        .Field("BgBtn", &MapSelectUI::BgBtn)
        .Field("Slots", &MapSelectUI::Slots);
    // Field strings follow the member's spelling, including a lower-case first letter: "start"
    // here, but "Start" on StartUI.
    r.Component<Guide>("Guide").Field("start", &Guide::start).Field("Id", &Guide::Id);
    r.Component<GuideUI>("GuideUI", kw::Base<UIBase>{})
        .Field("MaskImage", &GuideUI::MaskImage)
        .Field("Mask", &GuideUI::Mask)
        .Field("BtnMask", &GuideUI::BtnMask)
        .Field("TextNode", &GuideUI::TextNode)
        .Field("Tip", &GuideUI::Tip)
        .Field("DragTip", &GuideUI::DragTip);
    // MainUI, SettingsUI and CreatureBookUI list their fields in their own Register functions, so
    // changes to those are made there. They run after UIBase has been registered.
    MainUI::Register(r);
    SettingsUI::Register(r);
    r.Component<SettingsButton>("SettingsButton");
    r.Component<BookButton>("BookButton");
    CreatureBookUI::Register(r);
    r.Component<StatsUI>("StatsUI", kw::Base<UIBase>{})
        .Field("Summary", &StatsUI::Summary)
        .Field("Species", &StatsUI::Species)
        .Field("Places", &StatsUI::Places)
        .Field("CloseBtn", &StatsUI::CloseBtn);
    r.Component<BannerUI>("BannerUI", kw::Base<UIBase>{})
        .Field("Line", &BannerUI::Line)
        .Field("Good", &BannerUI::Good)
        .Field("Bad", &BannerUI::Bad);
    // These groups also run after UIBase and BaseSlot; moving them to the top would change that
    // order.
    RegisterWidgetTypes(r);
    RegisterAdsTypes(r);
    RegisterDialogTypes(r);
    RegisterLoginTypes(r);
}

}  // namespace kindwater
