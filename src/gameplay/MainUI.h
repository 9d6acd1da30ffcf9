#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "engine/anim/Animator.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/config/ChestCfg.h"
#include "src/config/MapCfg.h"
#include "src/gameplay/Buff.h"
#include "src/gameplay/Guide.h"
#include "src/ui/framework/BaseGridHandler.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/UIBase.h"

namespace kindwater {

class BaseSlot;

// The one window of the running game: the merit and power header, the bag, the live buffs and
// either the chest view or the map view.
class MainUI : public UIBase {
public:
    kw::Ref<kw::Text> Merit;
    kw::Ref<kw::Text> Level;
    kw::Ref<kw::Text> LevelPower;
    kw::Ref<kw::Button> AdsBtn;
    kw::Ref<kw::Image> LevelFill;
    kw::Color LevelUp = kw::Color::White();
    kw::Color LevelDown = kw::Color::White();
    kw::Ref<kw::Animator> Anim;
    kw::Ref<kw::Animator> ChestAnim;
    kw::Ref<kw::Transform> TopNode;
    kw::Ref<kw::Transform> IosTopNode;
    kw::Ref<kw::Transform> AndroidTopNode;
    // The best unlocked chest seen since the window opened; kept when merits fall again.
    const ChestCfg* CurrentChest = nullptr;
    // The tutorial controller on this window; shown at opening on a first play.
    kw::Ref<kindwater::Guide> Guide;
    std::vector<std::string> GuideEvents;
    float checkAds = 0;
    CommonGroup Bag;
    kw::Ref<kw::Component> DragSlot;
    kw::Ref<kw::Text> Power;
    kw::Ref<kw::Image> PowerImg;
    kw::Ref<kw::GameObject> ChestNode;
    kw::Ref<kw::Button> ChestBtn;
    CommonGroup Chests;
    CommonGroup Events;
    std::vector<kw::Ref<kw::Transform>> Indexs;
    kw::Ref<kw::Transform> FlyItemNode;
    int32_t index = 0;
    std::map<std::string, kw::Ref<kw::Transform>> itemSlots;
    CommonGroup Buffs;
    kw::Ref<BaseGridHandler> MapGrid;
    kw::Ref<kw::Image> Map;
    kw::Ref<kw::Button> MapBtn;
    kw::Ref<kw::Text> Title;
    kw::Ref<kw::GameObject> MapNode;
    const kindwater::MapCfg* MapCfg = nullptr;

    // Pieces that belong to the chest, bag, tutorial and advert code. Each is skipped while unset.
    struct Hooks {
        std::function<void(MainUI&, const ChestCfg&)> OpenChest;
        std::function<void(MainUI&, kw::GameObject& slot, const RpcData::Item&)> SetUpBagSlot;
        std::function<void(MainUI&, kw::PointerEventData&)> MapGridEnter;
        std::function<void(MainUI&, kw::PointerEventData&)> MapGridExit;
        std::function<void(MainUI&)> ShowGuide;
        std::function<void()> OpenAds;
        std::function<void()> RequestAds;
    };
    static inline Hooks Extend;

    void Awake() override;
    void OnOpen() override;
    void OnClose() override;
    void Update() override;

    void FreshMainInfo();
    void FreshChest();
    void FreshBag();
    void FreshBuff();
    void ChangeMap(const std::string& mapId);
    std::shared_ptr<Buff> AddBuff(const std::string& id);
    std::shared_ptr<Buff> FindBuff(const std::string& id) const;

    // Buys the chest; the chest code fills it in through Extend.OpenChest.
    void OpenChest(const ChestCfg& chest);

    // The three buttons' click actions, also run by code (the chest view at opening and after
    // an advert reward).
    void OnMapBtn();
    void OnChestBtn();
    void OnAdsBtn();

    bool ChestView() const;
    bool MapView() const;
    // True while any icon under FlyItemNode is still on its way.
    bool Busy() const;

private:
    // False (after the click sound and a notice) while icons are flying.
    bool Free();
    // Fill the empty buff row and event log so neither reads as a blank band.
    kw::Ref<kw::GameObject> m_buffHint;
    kw::Ref<kw::GameObject> m_eventHint;
    int m_mapListener = 0;
    int m_chestListener = 0;
    int m_adsListener = 0;
};

}  // namespace kindwater
