#pragma once
#include <cstdint>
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
#include "src/gameplay/Bag.h"
#include "src/gameplay/Buff.h"
#include "src/gameplay/ChestOpen.h"
#include "src/gameplay/Guide.h"
#include "src/ui/framework/BaseGridHandler.h"
#include "src/ui/framework/CommonGroup.h"
#include "src/ui/framework/UIBase.h"

namespace kw {
class Registry;
}

namespace kindwater {

// The one window of the running game: the merit and power header, the bag, the live buffs and
// either the chest view or the map view. It shows the game's state and forwards its buttons;
// the rolls live in its ChestOpen, the bag's slots and the held stack in its Bag.
class MainUI : public UIBase {
public:
    // The template's fields, bound to the private members below.
    static void Register(kw::Registry& registry);

    MainUI();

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
    // The tick's share of a buff: its new time shown, or its slot removed when it expires.
    void ShowBuffTime(Buff& buff);
    void ExpireBuff(Buff& buff);

    // The burst over a bought chest; two at most at once, however fast the player buys.
    static constexpr const char* ChestOpenEffect = "ChestOpen";
    static constexpr int32_t ChestOpenEffectCap = 2;
    // Buys the chest (ChestOpen::Buy); a bought chest bursts open over its slot when given.
    void OpenChest(const ChestCfg& chest, kw::Transform* slot = nullptr);
    // A merit gain or loss landed: the window's animation, the chest list and the header.
    void OnMeritChanged();
    void PlayChestAnim();

    // The three buttons' click actions, also run by code (the chest view at opening and after
    // an advert reward).
    void OnMapBtn();
    void OnChestBtn();
    void OnAdsBtn();

    bool ChestView() const;
    bool MapView() const;
    // True while any icon under FlyItemNode is still on its way.
    bool Busy() const;
    const kindwater::MapCfg* CurrentMap() const { return MapCfg; }
    // The parent of every flying icon.
    kw::Transform* FlyNode() const { return FlyItemNode.Get(); }

    ChestOpen& GetChests() { return m_chests; }
    const ChestOpen& GetChests() const { return m_chests; }
    kindwater::Bag& GetBag() { return m_bag; }
    const kindwater::Bag& GetBag() const { return m_bag; }

    // The template's controls as they stand, read-only, for the autoplayer and tests. The
    // pointers hold for the length of a call.
    struct Controls {
        kw::Text* Merit;
        kw::Text* Level;
        kw::Text* LevelPower;
        kw::Button* AdsBtn;
        kw::Image* LevelFill;
        kw::Color LevelUp;
        kw::Color LevelDown;
        kw::Transform* TopNode;
        kw::Transform* IosTopNode;
        kw::Transform* AndroidTopNode;
        kindwater::Guide* Guide;
        const CommonGroup* Bag;
        kw::Text* Power;
        kw::Image* PowerImg;
        kw::GameObject* ChestNode;
        kw::Button* ChestBtn;
        const CommonGroup* Chests;
        const CommonGroup* Events;
        const std::vector<kw::Ref<kw::Transform>>* Indexs;
        kw::Transform* FlyItemNode;
        const CommonGroup* Buffs;
        BaseGridHandler* MapGrid;
        kw::Image* Map;
        kw::Button* MapBtn;
        kw::Text* Title;
        kw::GameObject* MapNode;
    };
    Controls View() const;

private:
    // False (after the click sound and a notice) while icons are flying.
    bool Free();
    // Asks the rewarded-advert component to have an advert ready.
    void RequestAds();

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
    // The tutorial controller on this window; shown at opening on a first play.
    kw::Ref<kindwater::Guide> Guide;
    float checkAds = 0;
    CommonGroup Bag;
    kw::Ref<kw::Text> Power;
    kw::Ref<kw::Image> PowerImg;
    kw::Ref<kw::GameObject> ChestNode;
    kw::Ref<kw::Button> ChestBtn;
    CommonGroup Chests;
    CommonGroup Events;
    std::vector<kw::Ref<kw::Transform>> Indexs;
    kw::Ref<kw::Transform> FlyItemNode;
    CommonGroup Buffs;
    kw::Ref<BaseGridHandler> MapGrid;
    kw::Ref<kw::Image> Map;
    kw::Ref<kw::Button> MapBtn;
    kw::Ref<kw::Text> Title;
    kw::Ref<kw::GameObject> MapNode;
    // The tracks played in turn while the window is up, and how long the first one plays
    // before its rest.
    std::vector<std::string> Music;
    float MusicLife = 0;
    const kindwater::MapCfg* MapCfg = nullptr;

    ChestOpen m_chests;
    kindwater::Bag m_bag;
    // Fill the empty buff row and event log so neither reads as a blank band.
    kw::Ref<kw::GameObject> m_buffHint;
    kw::Ref<kw::GameObject> m_eventHint;
    int m_mapListener = 0;
    int m_chestListener = 0;
    int m_adsListener = 0;
};

}  // namespace kindwater
