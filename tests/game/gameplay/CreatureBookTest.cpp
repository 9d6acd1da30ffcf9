/*
 * Drives the creature book through the booted game and checks what it gives away: names, texts and
 * merits for owned creatures, question marks and dark silhouettes for the others. Open fills the
 * account and opens the main window, OpenBook clicks through to the book, and the entries are read
 * back by the names of their child objects. The shared state is the account held by GameBase,
 * whose sets of owned creatures and seen maps decide what an entry tells. Tables have to be in
 * place before the boot, and frames have to pass after a window opens before it is read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/gameplay/BookButton.h"
#include "src/gameplay/CreatureBook.h"
#include "src/gameplay/CreatureBookUI.h"
#include "src/gameplay/MainUI.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/SettingsUI.h"
#include "src/res/AtlasManager.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/widgets/InfiniteItem.h"
#include "tests/game/gameplay/ScreenshotFixture.h"

namespace kindwater::test {
namespace {

// The test's own creatures and places: the koi earns 10 at the lake and costs 8 at the sea; the
// turtle is never owned. One market whose only roll is a koi.
constexpr const char* kMaps =
    "lake|0|Maps/park_lake_icon|Map.ParkLake|Maps/park_lake\n"
    "sea|1|Maps/seaside_icon|Map.Seaside|Maps/seaside\n";
// The merits column follows the order of kMaps: in 10,-8 the 10 belongs to the lake and the -8 to
// the sea. Row order matters as well, since the tests look for the koi at row 0 and the turtle at
// row 1. Both share an icon and texts, so only ownership can make their entries differ.
constexpr const char* kItems =
    "koi|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|10,-8|100\n"
    "turtle|1|turtle|Items/crucian|Item.Crucian|Item.Crucian.Desc|3,4|100\n";
constexpr const char* kChests = "1|1|800,1200|1000|koi_roll\n";
// The id matches the last field of kChests and the last field here is the koi's id in kItems, so a
// rename has to touch all three tables.
constexpr const char* kEvents = "koi_roll|10|3|0|Event.Fishing|koi\n";

std::string Tr(const std::string& term) { return kw::Localization::Translate(term); }

class CreatureBookTest : public ScreenshotFixture {
protected:
    // Restart runs this again, so the portrait size also holds for the second boot.
    void SetUp() override {
        ScreenshotFixture::SetUp();
        kw::Screen::SetSize(1080, 1920);
    }
    // Comes before Boot, and once more after Restart, because SetUp does not install these tables.
    void Fixtures() {
        UseTables({{"MapCfg", kMaps}, {"ItemCfg", kItems}, {"ChestCfg", kChests}, {"EventCfg", kEvents}});
    }
    // The main window of a returning player whose account setUp fills.
    template <class F>
    MainUI* Open(F setUp) {
        // A failed boot gives null, so callers assert on the window before using it.
        if (!Boot()) return nullptr;
        RpcData::Account& a = *GameBase::Instance()->Account;
        a.set_first(false);
        // Runs after the first-time flag is cleared and before UpdateLevel, so the level and the
        // window are both worked out from the filled account.
        setUp(a);
        Battle::Instance()->UpdateLevel();
        MainUI* ui = UIManager::OpenUI<MainUI>();
        Frames(2);
        return ui;
    }
    // The book, opened by the main window's book button as a player does.
    CreatureBookUI* OpenBook(MainUI& ui) {
        BookButton* button = ui.gameObject()->GetComponentInChildren<BookButton>();
        if (!button) return nullptr;
        // Calls the click handler directly, with no pointer position or hit test involved.
        button->gameObject()->GetComponent<kw::Button>()->onClick.Invoke();
        Frames(2);
        return UIManager::GetUI<CreatureBookUI>();
    }
    // The list's entry showing this row of the item table.
    static kw::GameObject* Entry(CreatureBookUI& book, int32_t row) {
        // Entries are reused while scrolling, so a position in listItem says nothing about the
        // row; only index does. A row that no entry shows at the moment gives null.
        for (const auto& item : book.List->listItem)
            if (item && item->index == row) return item->gameObject();
        return nullptr;
    }
    // A missing child or Text gives a marker that equals neither a real text nor "?", so an
    // equality check fails with a readable message. The entry itself must not be null.
    static std::string TextOf(kw::GameObject* entry, const char* child) {
        kw::Transform* t = entry->transform()->Find(child);
        kw::Text* text = t ? t->gameObject()->GetComponent<kw::Text>() : nullptr;
        return text ? text->text : "<none>";
    }
    // Shuts the game down as closing it does and boots the test again on the same data.
    void Restart() {
        // Preferences are written out before the copy, so that the copy holds them too. Boot is
        // left to the caller, and pointers into the old game must be fetched again afterwards.
        kw::PlayerPrefs::Flush();
        const std::string kept = kwtest::MakeTempDir("kept");
        std::filesystem::copy(dataDir(), kept, std::filesystem::copy_options::recursive);
        TearDown();
        SetUp();
        // SetUp may already have put files in the new data folder; without overwrite_existing the
        // copy would fail on the first one that exists.
        std::filesystem::copy(kept, dataDir(),
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove_all(kept);
    }
    static kw::Image* Picture(kw::GameObject* entry) {
        kw::Transform* t = entry->transform()->Find("Picture");
        return t ? t->gameObject()->GetComponent<kw::Image>() : nullptr;
    }
};

TEST_F(CreatureBookTest, AnOwnedCreatureShowsItsNameAndMeritsTheRestAreSilhouettes) {
    Fixtures();
    MainUI* ui = Open([](RpcData::Account& a) { (*a.mutable_resources())[Battle::ResType_power] = 100000; });
    ASSERT_NE(ui, nullptr);
    // A market roll brings a koi into the bag; the lake is shown, the sea never.
    ui->OpenChest(*ConfigManager::GetConfigByID<ChestCfg>("1"));
    Frames(200);
    RpcData::Account& a = *GameBase::Instance()->Account;
    ASSERT_TRUE(CreatureBook::Owned(a, "koi"));
    EXPECT_FALSE(CreatureBook::Owned(a, "turtle"));
    // Opening the main window already marks its first map as seen, and that could be the sea.
    // Clearing the set and then changing to the lake leaves the lake as the one seen map.
    a.clear_mapsseen();
    ui->ChangeMap("lake");

    CreatureBookUI* book = OpenBook(*ui);
    ASSERT_NE(book, nullptr);
    kw::GameObject* koi = Entry(*book, 0);
    kw::GameObject* turtle = Entry(*book, 1);
    ASSERT_TRUE(koi && turtle);
    EXPECT_EQ(TextOf(koi, "Name"), Tr("Item.Crucian"));
    EXPECT_EQ(TextOf(koi, "Desc"), Tr("Item.Crucian.Desc"));
    EXPECT_EQ(TextOf(koi, "Species"), Tr("Species.Carp"));
    const std::string merits = TextOf(koi, "Merits");
    EXPECT_NE(merits.find(Tr("Map.ParkLake") + " <color=#2F6B55>+10</color>"), std::string::npos) << merits;
    EXPECT_NE(merits.find(Tr("Map.Seaside") + " ?"), std::string::npos) << "a map not seen: " << merits;
    // The koi is owned, yet its harm at the unseen sea must not leak anywhere into the line.
    EXPECT_EQ(merits.find("-8"), std::string::npos) << merits;
    ASSERT_NE(Picture(koi), nullptr);
    EXPECT_NE(Picture(koi)->sprite(), nullptr);
    EXPECT_EQ(Picture(koi)->color, kw::Color::White());

    for (const char* hidden : {"Name", "Desc", "Species"}) EXPECT_EQ(TextOf(turtle, hidden), "?") << hidden;
    // The turtle's merits are 3 and 4, both gains, so a plus sign here would mean a number was
    // given away.
    EXPECT_EQ(TextOf(turtle, "Merits").find('+'), std::string::npos);
    kw::Color silhouette;
    ASSERT_TRUE(kw::Color::FromHex(CreatureBookUI::SilhouetteColor, silhouette));
    EXPECT_EQ(Picture(turtle)->color, silhouette);
    // One of the two creatures is owned. Only the digit is looked for, which leaves the wording
    // around it free.
    EXPECT_NE(book->Count->text.find("1"), std::string::npos) << book->Count->text;

    // Seeing the sea later tells the koi's harm there.
    book->Close();
    Frames(2);
    ui->ChangeMap("sea");
    book = OpenBook(*ui);
    ASSERT_NE(book, nullptr);
    // The entry is looked up again because the book was closed and reopened since koi was fetched.
    EXPECT_NE(TextOf(Entry(*book, 0), "Merits").find(Tr("Map.Seaside") + " <color=#A3372B>-8</color>"), std::string::npos);
}

TEST_F(CreatureBookTest, WhatWasOwnedAndSeenIsKeptAndAnOlderSaveCountsItsBagAndMap) {
    Fixtures();
    // An older save on disk: a koi in the bag and nothing in the book's sets.
    ASSERT_NE(Boot(), nullptr);
    {
        // The braces end this reference before Restart, which replaces the account it points into.
        RpcData::Account& a = *GameBase::Instance()->Account;
        a.set_first(false);
        a.clear_owned();
        a.clear_mapsseen();
        auto* koi = a.add_items();
        koi->set_id("koi");
        koi->set_num(3);
        login->Save();
    }
    Restart();
    Fixtures();
    ASSERT_NE(Boot(), nullptr);
    ASSERT_EQ(GameBase::Instance()->Account->items_size(), 1);
    // Has to be checked before the main window opens, because opening it is what fills the sets
    // from the bag and the map: owned goes from 0 here to 1 below.
    EXPECT_EQ(GameBase::Instance()->Account->owned_size(), 0) << "loads with empty sets";
    EXPECT_EQ(GameBase::Instance()->Account->mapsseen_size(), 0);
    Battle::Instance()->UpdateLevel();
    MainUI* ui = UIManager::OpenUI<MainUI>();
    Frames(2);
    ASSERT_NE(ui, nullptr);
    const RpcData::Account& a = *GameBase::Instance()->Account;
    EXPECT_TRUE(CreatureBook::Owned(a, "koi"));
    ASSERT_NE(ui->CurrentMap(), nullptr);
    EXPECT_TRUE(CreatureBook::Seen(a, ui->CurrentMap()->ID)) << "the map it opens on";
    EXPECT_EQ(a.owned_size(), 1);

    // Released to the last one, the koi stays in the book, also in the save.
    ui->ChangeMap("lake");
    // The repeat is deliberate: a second visit must not add a second "lake" to the set, which the
    // count on the saved record checks.
    ui->ChangeMap("lake");
    auto* koi = GameBase::Instance()->Account->mutable_items(0);
    // The stack is emptied first and its 3 koi are handed to DropItem, as when a player has picked
    // up the whole stack. Once they have landed the bag has no entry left.
    koi->set_num(0);
    ui->GetBag().DropItem(ui->FlyNode()->position(), *koi, 3);
    Frames(120);
    EXPECT_EQ(a.items_size(), 0);
    login->Save();
    auto saved = SavedAccount();
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(CreatureBook::Owned(*saved, "koi"));
    EXPECT_TRUE(CreatureBook::Seen(*saved, "lake"));
    EXPECT_EQ(std::count(saved->mapsseen().begin(), saved->mapsseen().end(), "lake"), 1) << "each map once";

    // A record from before the book reads empty sets.
    RpcData::Account old = *saved;
    // Protobuf writes nothing for an empty repeated field, so the serialized bytes look just like
    // a record that never had these sets.
    old.clear_owned();
    old.clear_mapsseen();
    RpcData::Account read;
    ASSERT_TRUE(read.ParseFromString(old.SerializeAsString()));
    EXPECT_EQ(read.owned_size(), 0);
    EXPECT_EQ(read.mapsseen_size(), 0);
}

TEST_F(CreatureBookTest, TheSettingsOpenTheBookToo) {
    Fixtures();
    ASSERT_NE(Open([](RpcData::Account&) {}), nullptr);
    SettingsUI* settings = UIManager::OpenUI<SettingsUI>();
    ASSERT_NE(settings, nullptr);
    Frames(2);
    ASSERT_TRUE(settings->BookBtn);
    settings->BookBtn->onClick.Invoke();
    Frames(2);
    EXPECT_TRUE(UIManager::CheckUI<CreatureBookUI>());
}

TEST_F(CreatureBookTest, TheBookInEnglishAndChineseNamesWhatWasMetAndDarkensTheRest) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    UseShippedTables();
    // The shipped creatures: the first two owned, the rest not.
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    // Rows 0 and 1 become owned and row 2 is sampled as the silhouette, so three are the least
    // that will do.
    ASSERT_GE(items.size(), 3u);
    MainUI* ui = Open([&](RpcData::Account& a) {
        for (int i = 0; i < 2; ++i) {
            auto* item = a.add_items();
            item->set_id(items[i]->ID);
            item->set_num(5);
        }
    });
    ASSERT_NE(ui, nullptr);
    CreatureBookUI* book = OpenBook(*ui);
    ASSERT_NE(book, nullptr);
    // English and Chinese are the reference pictures; the other two are checked the same way.
    for (auto [lang, shot] : {std::pair{RpcData::EN, "creature-book"}, std::pair{RpcData::CN, "creature-book-zh"},
                              std::pair{RpcData::JP, "creature-book-ja"}, std::pair{RpcData::TCN, "creature-book-zh-tw"}}) {
        SCOPED_TRACE(shot);
        // The language changes while the book is open, so its entries have to relabel themselves
        // within the next frames.
        PlayerSettings::SetLanguage(lang);
        Frames(2);
        ASSERT_TRUE(Shot(shot));
        EXPECT_TRUE(Drew(Tr("Book.Title")));
        EXPECT_TRUE(Drew(Tr(items[0]->Name)));
        EXPECT_TRUE(Drew(Tr(items[1]->Desc)));
        // The owned picture is drawn in its colours, the unowned one as a dark shadow: the middle
        // of each picture in the shot.
        auto pictureColour = [&](int32_t row) {
            kw::Transform* t = Picture(Entry(*book, row))->transform();
            const kw::Rect r = kw::ScreenBounds(kw::ScreenAffine(t->GetComponentInParent<kw::Canvas>(), t), t->AsRect()->rect());
            // Samples the middle 40 percent of each side, away from the picture's edges. A picture
            // 200 wide starting at x 200 has its centre at 300 and a half width of 40, so 260 to
            // 340 is averaged.
            const kw::Vec2 c{r.x + r.width / 2, r.y + r.height / 2}, half{r.width * 0.2f, r.height * 0.2f};
            return MeanColour(shot, {c.x - half.x, c.y - half.y}, {c.x + half.x, c.y + half.y});
        };
        const kw::Color bright = pictureColour(0), dark = pictureColour(2);
        // Weighted brightness from 0 for black to 1 for white. With a silhouette at 0.2, the owned
        // picture has to come out above 0.4.
        const auto lum = [](kw::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
        EXPECT_LT(lum(dark), 0.3f) << "the silhouette";
        EXPECT_GT(lum(bright), lum(dark) + 0.2f) << "the owned picture";
        EXPECT_TRUE(Drew("?"));
        // The book shows the large picture of the creature.
        const std::string icon = items[0]->Icon;
        // Keeps the slash and what follows it: "Items/crucian" becomes "ItemsLarge/crucian". An
        // icon without a slash would make substr throw.
        kw::Sprite* large = AtlasManager::GetSprite("ItemsLarge" + icon.substr(icon.find('/')));
        ASSERT_NE(large, nullptr);
        EXPECT_EQ(Picture(Entry(*book, 0))->sprite(), large);
        // Every entry's texts fit their boxes.
        for (const auto& entry : book->List->listItem)
            for (kw::Text* text : entry->gameObject()->GetComponentsInChildren<kw::Text>()) {
                const kw::Rect box = text->transform()->AsRect()->rect();
                // One unit of slack allows for rounding in the measured height.
                EXPECT_LE(text->preferredHeight(), box.height + 1) << text->text;
            }
    }
}

TEST_F(CreatureBookTest, TheWheelScrollsTheListAndReusedEntriesShowTheirNewCreature) {
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    const auto& items = ConfigManager::GetConfigList<ItemCfg>();
    ASSERT_GE(items.size(), 10u);
    // Only the first creature owned: every later entry is a silhouette.
    MainUI* ui = Open([&](RpcData::Account& a) {
        auto* item = a.add_items();
        item->set_id(items[0]->ID);
        item->set_num(1);
    });
    ASSERT_NE(ui, nullptr);
    CreatureBookUI* book = OpenBook(*ui);
    ASSERT_NE(book, nullptr);
    // Serves twice: as the cap on entries after scrolling, and as the first row that was not shown
    // at the start. With 8 entries made, rows 0 to 7 came first and row 8 can only appear by
    // reuse.
    const size_t made = book->List->listItem.size();
    kw::Transform* list = book->List->transform();
    const kw::Rect r = kw::ScreenBounds(kw::ScreenAffine(list->GetComponentInParent<kw::Canvas>(), list), list->AsRect()->rect());
    const kw::Vec2 middle{r.x + r.width / 2, r.y + r.height / 2};
    // Puts the pointer over the list first, so the wheel samples that follow have something under
    // them to scroll.
    kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, middle, {}});
    backend->PumpEvents();
    for (int i = 0; i < 40; ++i) {
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Scroll, middle, {0, -3}});
        backend->PumpEvents();
        Frames(2);
    }
    // Lets the scrolling settle before the entries are read.
    Frames(30);
    EXPECT_GT(book->List->curScrollPerLineIndex, 2) << "the list scrolled";
    EXPECT_LE(book->List->listItem.size(), made) << "entries are reused, not made";
    kw::Color silhouette;
    ASSERT_TRUE(kw::Color::FromHex(CreatureBookUI::SilhouetteColor, silhouette));
    int later = 0;
    for (const auto& item : book->List->listItem) {
        if (!item || item->index < static_cast<int32_t>(made)) continue;
        ++later;
        EXPECT_EQ(TextOf(item->gameObject(), "Name"), "?") << item->index;
        EXPECT_EQ(Picture(item->gameObject())->color, silhouette) << item->index;
    }
    // Without this the loop above could pass without having checked a single entry.
    EXPECT_GT(later, 0) << "creatures beyond the first band came into view";
}

}  // namespace
}  // namespace kindwater::test
