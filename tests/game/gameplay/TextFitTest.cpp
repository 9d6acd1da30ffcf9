// Every window drawn in every language, at its fullest: each visible label must fit its box
// (no line cut off, no name running out of its slot), and no two labels of a window may lie
// over each other. Measured with the real fonts the frame is drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/RectTransform.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextService.h"
#include "src/config/BuffCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/MapCfg.h"
#include "src/core/LoadingUI.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/BuffInfoUI.h"
#include "src/gameplay/Guide.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainTipUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/MapSelectUI.h"
#include "src/gameplay/StartUI.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/BaseSlot.h"
#include "src/ui/framework/PopInfoUI.h"
#include "src/ui/framework/UIManager.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

struct Box {
    float x0, y0, x1, y1;
    // True only when the shared area is wider and taller than slack. Spans 0 to 10 and 8 to 20
    // share 2, so a slack of 2 lets them pass; boxes apart give a negative share and never
    // overlap.
    bool Overlaps(const Box& o, float slack) const {
        return std::min(x1, o.x1) - std::max(x0, o.x0) > slack && std::min(y1, o.y1) - std::max(y0, o.y0) > slack;
    }
};

// Walks from the label upwards and puts each name in front, giving a path such as /Frame/Title.
// The root itself is left out.
std::string PathOf(const kw::Transform* t, const kw::Transform* root) {
    std::string path;
    for (; t && t != root; t = t->parent()) path = "/" + t->gameObject()->name() + path;
    return path;
}

// A canvas group at zero alpha hides everything beneath it, so the walk goes past the window to
// the very top. Partly faded text still counts as visible.
bool Visible(const kw::Text& text) {
    if (text.text.empty() || !text.isActiveAndEnabled() || text.color.a <= 0) return false;
    for (const kw::Transform* t = text.transform(); t; t = t->parent())
        if (auto* group = t->gameObject()->GetComponent<kw::CanvasGroup>(); group && group->alpha <= 0) return false;
    return true;
}

// Each test runs once per language; GetParam() is the code given to SetLanguage and also part of
// the screenshot names and failure messages.
class TextFitTest : public ScreenshotFixture, public ::testing::WithParamInterface<const char*> {
protected:
    struct Label {
        std::string path, text;
        Box ink;  // the text's own extent, in world units
        Box card;  // the opaque panel it is drawn on; what it covers hides what lies under it
        bool opaque = false;
        // Borrowed from the window and used to find a label by identity, so it must not be read
        // after that window is gone.
        const kw::Text* source = nullptr;
    };

    // The labels of a window; every one that does not fit its box is a fault.
    std::vector<Label> Labels(UIBase* window) {
        std::vector<Label> out;
        if (!window) return out;
        for (kw::Text* text : window->gameObject()->GetComponentsInChildren<kw::Text>()) {
            if (!Visible(*text)) continue;
            auto* rt = text->transform()->AsRect();
            if (!rt) continue;
            const kw::Rect r = rt->rect();
            const bool wrap = text->horizontalOverflow == kw::HorizontalWrapMode::Wrap;
            kw::TextService& fonts = kw::TextService::Current();
            // A width of 0 measures without wrapping, so text that may not wrap is held to its
            // full width. Wrapped text is broken at the box width and usually shows its excess as
            // height.
            kw::Vec2 size = fonts.Measure(text->style(), text->text, wrap ? r.width : 0);
            // The leading under the last line is no ink: the last line needs its font size.
            const float line = fonts.Measure(text->style(), "Ag", 0).y;
            // With a font size of 24 and a measured line of 30, 6 is taken off the height. The
            // floor of 0 keeps a font whose line is shorter than its size from making the text
            // taller.
            size.y -= std::max(0.f, line - static_cast<float>(text->fontSize));
            const std::string path = window->UIName() + PathOf(text->transform(), window->transform());
            // One unit of tolerance absorbs rounding. This comes before the mask clipping below,
            // so a label scrolled out of sight must still fit its box.
            if (size.x > r.width + 1 || size.y > r.height + 1) {
                std::ostringstream s;
                s << path << " \"" << text->text << "\" needs " << size.x << "x" << size.y << " in a box of "
                  << r.width << "x" << r.height;
                faults.push_back(s.str());
            }
            // Where the text sits in its box, by its alignment.
            const int a = static_cast<int>(text->alignment);
            // Capped at the box, so text that is too big is reported once as not fitting and does
            // not also appear to reach into its neighbours.
            const float w = std::min(size.x, r.width), h = std::min(size.y, r.height);
            const float x0 = a % 3 == 0 ? r.x : a % 3 == 1 ? r.x + (r.width - w) / 2 : r.x + r.width - w;
            const float y0 = a / 3 == 0 ? r.y + r.height - h : a / 3 == 1 ? r.y + (r.height - h) / 2 : r.y;
            // Two opposite corners are enough for the extent; the min and max below keep it in
            // order even if a negative scale swaps them.
            const kw::Vec3 p0 = rt->TransformPoint({x0, y0, 0}), p1 = rt->TransformPoint({x0 + w, y0 + h, 0});
            Box ink{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::max(p0.x, p1.x), std::max(p0.y, p1.y)};
            // What a mask above hides is not drawn.
            for (const kw::Transform* t = rt->parent(); t; t = t->parent()) {
                if (!t->gameObject()->GetComponent<kw::RectMask2D>() && !t->gameObject()->GetComponent<kw::Mask>()) continue;
                auto* mr = const_cast<kw::Transform*>(t)->AsRect();
                if (!mr) continue;
                const auto c = mr->GetWorldCorners();
                // Each mask on the way up narrows the ink further, leaving the part that all of
                // them let through. Corners 0 and 2 are diagonal opposites.
                ink.x0 = std::max(ink.x0, std::min(c[0].x, c[2].x));
                ink.x1 = std::min(ink.x1, std::max(c[0].x, c[2].x));
                ink.y0 = std::max(ink.y0, std::min(c[0].y, c[2].y));
                ink.y1 = std::min(ink.y1, std::max(c[0].y, c[2].y));
            }
            // Nothing is left after clipping, so the label can neither overlap another nor run out
            // of a panel.
            if (ink.x1 <= ink.x0 || ink.y1 <= ink.y0) continue;
            // The panel the text is drawn on (the nearest image above it) must hold it.
            Label label{path, text->text, ink, {}, false, text};
            for (kw::Transform* t = rt->parent(); t; t = t->parent()) {
                auto* panel = t->gameObject()->GetComponent<kw::Image>();
                if (!panel || !panel->isActiveAndEnabled() || !t->AsRect()) continue;
                const auto c = t->AsRect()->GetWorldCorners();
                label.card = {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                              std::max(c[0].y, c[2].y)};
                // A nearly solid panel counts as opaque; below 0.9 alpha, text underneath would
                // still show through.
                label.opaque = panel->color.a >= 0.9f;
                // One local unit of the panel in world length, so the tolerance stays the same
                // whatever the canvas scale.
                const float unit = std::abs(t->TransformVector({1, 0, 0}).x);
                if (ink.x0 < std::min(c[0].x, c[2].x) - unit || ink.x1 > std::max(c[0].x, c[2].x) + unit ||
                    ink.y0 < std::min(c[0].y, c[2].y) - unit || ink.y1 > std::max(c[0].y, c[2].y) + unit)
                    faults.push_back(path + " \"" + text->text + "\" runs out of its panel " +
                                     PathOf(t, window->transform()));
                break;
            }
            out.push_back(label);
        }
        return out;
    }

    // Every label fits, and no two lie over each other.
    void Check(const std::string& scene, std::initializer_list<UIBase*> windows) {
        Frames(2);  // layout settled
        Shot(std::string("TextFit-") + GetParam() + "-" + scene);
        for (UIBase* window : windows) {
            ASSERT_NE(window, nullptr) << scene;
            const std::vector<Label> labels = Labels(window);
            const float unit = std::abs(window->transform()->TransformVector({1, 0, 0}).x);
            // Labels come in drawing order: a later one on an opaque card that covers the
            // earlier one where they meet is a card laid over it, not two texts on each other.
            auto covered = [](const Label& under, const Label& over) {
                const Box meet{std::max(under.ink.x0, over.ink.x0), std::max(under.ink.y0, over.ink.y0),
                               std::min(under.ink.x1, over.ink.x1), std::min(under.ink.y1, over.ink.y1)};
                // The card has to cover just the shared area, not the whole earlier label. If the
                // texts meet between x 40 and 50, a card from 30 to 90 hides that part even though
                // the earlier label starts at 0.
                return over.opaque && over.card.x0 <= meet.x0 && over.card.y0 <= meet.y0 && over.card.x1 >= meet.x1 &&
                       over.card.y1 >= meet.y1;
            };
            // Starting j after i visits each pair once and keeps the earlier drawn label as the
            // one underneath. An overlap of up to two local units is allowed.
            for (size_t i = 0; i < labels.size(); ++i)
                for (size_t j = i + 1; j < labels.size(); ++j)
                    if (labels[i].ink.Overlaps(labels[j].ink, 2 * unit) && !covered(labels[i], labels[j]))
                        faults.push_back(labels[i].path + " \"" + labels[i].text + "\" lies over " + labels[j].path +
                                         " \"" + labels[j].text + "\"");
        }
        for (const std::string& f : faults) ADD_FAILURE() << GetParam() << ", " << scene << ": " << f;
        faults.clear();
    }

    static std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

    // The items with the longest names in this language, longest first.
    static std::vector<const ItemCfg*> LongestNamedItems(size_t n) {
        std::vector<const ItemCfg*> items;
        for (const auto& row : ConfigManager::GetConfigList<ItemCfg>()) items.push_back(row);
        std::stable_sort(items.begin(), items.end(), [](const ItemCfg* a, const ItemCfg* b) {
            kw::TextStyle style;
            return kw::TextService::Current().Measure(style, Tr(a->Name), 0).x >
                   kw::TextService::Current().Measure(style, Tr(b->Name), 0).x;
        });
        if (items.size() > n) items.resize(n);
        return items;
    }

    // The backend has to start before the game boots, and the language is set before the tests
    // open further windows. A null result makes the caller skip its test.
    Battle* BootIn(const char* language) {
        if (!StartBackend()) return nullptr;
        Battle* battle = Boot();
        if (!battle) return nullptr;
        kw::Localization::SetLanguage(language);
        backend->PumpEvents();
        return battle;
    }

    // Labels adds to this list and Check reports and empties it, so findings from a direct call to
    // Labels wait for the next Check.
    std::vector<std::string> faults;
};

TEST_P(TextFitTest, StartLoadingAndNotices) {
    if (!BootIn(GetParam())) GTEST_SKIP() << "no offscreen SDL video here";
    Check("start", {UIManager::GetUI<StartUI>(), UIManager::GetUI<MainTipUI>()});

    auto* loading = UIManager::OpenUI<LoadingUI>();
    Check("loading", {loading});
    UIManager::CloseUI<LoadingUI>();

    // All four are sent before any frame runs, so the window is checked with several notices at
    // once.
    for (const char* term : {"Notice.SaveCorrupt", "Notice.SaveRestored", "Notice.PressAgainToQuit", "NoPower"})
        MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, Tr(term), eInfoType::normal);
    Frames(60);
    Check("notices", {UIManager::GetUI<PopInfoUI>()});
}

TEST_P(TextFitTest, MainWindowWithAFullLogBuffsAndBag) {
    Battle* battle = BootIn(GetParam());
    if (!battle) GTEST_SKIP() << "no offscreen SDL video here";
    RpcData::Account& account = *GameBase::Instance()->Account;
    account.set_first(false);
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(ui->ChestView());

    // Every event's line, and the buffs with the longest names.
    for (const auto& e : ConfigManager::GetConfigList<EventCfg>()) ui->GetChests().AddLogLine(Tr(e->Desc));
    std::vector<const BuffCfg*> buffs;
    for (const auto& b : ConfigManager::GetConfigList<BuffCfg>()) buffs.push_back(b);
    // Compares the bytes of the translated names, not their drawn width, which is enough to rank
    // names within one language.
    std::stable_sort(buffs.begin(), buffs.end(),
                     [](const BuffCfg* a, const BuffCfg* b) { return Tr(a->Name).size() > Tr(b->Name).size(); });
    for (size_t i = 0; i < buffs.size() && i < 3; ++i) ui->AddBuff(buffs[i]->ID);
    Check("chest-view", {ui});
    // A locked chest's "opens at" line lies clear of its lock.
    const std::vector<Label> chestLabels = Labels(ui);
    for (BaseSlot* chest : ui->View().Chests->Slots<BaseSlot>()) {
        kw::Transform* lock = chest->transform()->Find("Lock");
        if (!lock || !lock->gameObject()->activeInHierarchy()) continue;
        const kw::Transform* title = lock->Find("LockTitle");
        const kw::Transform* icon = lock->Find("LockIcon");
        ASSERT_TRUE(title && icon);
        // Matched by transform, because several locked chests may show the same words. A line that
        // is empty, hidden or fully clipped is missing from the list and fails the assertion.
        auto it = std::find_if(chestLabels.begin(), chestLabels.end(),
                               [&](const Label& l) { return l.source && l.source->transform() == title; });
        ASSERT_NE(it, chestLabels.end()) << "a locked chest shows no line";
        const auto c = const_cast<kw::Transform*>(icon)->AsRect()->GetWorldCorners();
        const Box lockBox{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
                          std::max(c[0].y, c[2].y)};
        // With a slack of 0 the line may touch the lock's edge, but any shared area fails.
        EXPECT_FALSE(it->ink.Overlaps(lockBox, 0)) << GetParam() << ": \"" << it->text << "\" lies over its lock";
    }

    // A full bag of the longest names, on the map.
    for (const ItemCfg* item : LongestNamedItems(ChestOpen::BagCapacity)) {
        RpcData::Item* it = account.add_items();
        it->set_id(item->ID);
        it->set_num(21);
    }
    // The items were written straight into the account, so the bag is refreshed before its slots
    // are measured.
    ui->FreshBag();
    ui->ChangeMap(ConfigManager::GetConfigList<kindwater::MapCfg>().front()->ID);
    Check("map-view", {ui});
    // Each name lies inside its cell, off the cell's rim.
    const std::vector<Label> labels = Labels(ui);
    for (BagSlot* s : ui->GetBag().Slots().Slots<BagSlot>()) {
        auto it = std::find_if(labels.begin(), labels.end(), [&](const Label& l) { return l.source == s->Name.Get(); });
        ASSERT_NE(it, labels.end()) << s->itemName;
        const auto c = s->transform()->AsRect()->GetWorldCorners();
        // Six local units in world length. In a cell from 0 to 100 at scale 1, the name must stay
        // between 6 and 94.
        const float rim = 6 * std::abs(s->transform()->TransformVector({1, 0, 0}).x);
        EXPECT_TRUE(it->ink.x0 >= std::min(c[0].x, c[2].x) + rim && it->ink.x1 <= std::max(c[0].x, c[2].x) - rim &&
                    it->ink.y0 >= std::min(c[0].y, c[2].y) + rim && it->ink.y1 <= std::max(c[0].y, c[2].y) - rim)
            << GetParam() << ": \"" << s->itemName << "\" lies on its cell's rim";
    }

    // Holding the first stack until it has taken many, then over the water.
    BagSlot* slot = ui->GetBag().Slots().Slots<BagSlot>().at(0);
    auto* trigger = slot->gameObject()->GetComponent<kw::EventTrigger>();
    kw::PointerEventData e;
    // The events go directly to the triggers in the order of a real drag: down, hold, begin drag,
    // enter the map. The final pointer up ends the drag, so no stack stays held.
    trigger->OnPointerDown(e);
    Frames(90);
    Check("holding", {ui});
    trigger->OnBeginDrag(e);
    ui->View().MapGrid->gameObject()->GetComponent<kw::EventTrigger>()->OnPointerEnter(e);
    Check("over-the-water", {ui});
    trigger->OnPointerUp(e);
}

TEST_P(TextFitTest, DialogsAndTheTutorial) {
    Battle* battle = BootIn(GetParam());
    if (!battle) GTEST_SKIP() << "no offscreen SDL video here";
    // The first-play flag is set before the main window opens, because that is what brings up the
    // tutorial.
    GameBase::Instance()->Account->set_first(true);
    battle->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    ASSERT_NE(ui, nullptr);
    Frames(15);
    Check("tutorial-1", {UIManager::GetUI<GuideUI>()});
    // The last step: its words and the drag hint over the water.
    ui->ChangeMap(ConfigManager::GetConfigList<kindwater::MapCfg>().front()->ID);
    Guide* guide = ui->View().Guide;
    ASSERT_NE(guide, nullptr);
    // Jumps straight to the last step without playing those between, which is why the map was
    // switched by hand just before.
    guide->Id = 5;
    guide->OnInvoke();
    Check("tutorial-5", {UIManager::GetUI<GuideUI>()});
    ui->OnChestBtn();

    auto* maps = UIManager::OpenUI<MapSelectUI>();
    Check("map-choice", {maps});
    maps->Close();

    const BuffCfg* longest = nullptr;
    // Both descriptions are added together because the detail window is to be tried with the most
    // text; on a tie the earlier row stays.
    for (const auto& b : ConfigManager::GetConfigList<BuffCfg>())
        if (!longest || Tr(b->Desc).size() + Tr(b->Desc2).size() > Tr(longest->Desc).size() + Tr(longest->Desc2).size())
            longest = b;
    ASSERT_NE(longest, nullptr);
    auto buff = ui->AddBuff(longest->ID);
    auto* info = UIManager::OpenUI<BuffInfoUI>();
    ASSERT_NE(info, nullptr);
    info->SetUp(buff);
    Check("buff-detail", {info});
}

INSTANTIATE_TEST_SUITE_P(Languages, TextFitTest, ::testing::Values("zh-CN", "en", "zh-TW", "ja"),
                         [](const auto& info) {
                             std::string name = info.param;
                             // Test names may hold only letters, digits and underscores, so zh-CN
                             // becomes zhCN.
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace kindwater::test
