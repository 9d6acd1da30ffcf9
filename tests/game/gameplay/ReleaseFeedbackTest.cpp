/*
 * Checks the sentence that explains a harmful release and the banner that carries it. One test
 * asks ReleaseFeedback for the reason directly, across combinations of creature, map and buffs;
 * the other drops whole stacks through the bag of the open main window, then reads the merits, the
 * log and the banner. Both count on the small tables that the fixture installs before the game
 * boots, and compare with translated terms rather than fixed wording.
 */
#include <gtest/gtest.h>

#include "engine/i18n/Localization.h"
#include "src/config/ConfigManager.h"
#include "src/gameplay/BagSlot.h"
#include "src/gameplay/BannerUI.h"
#include "src/gameplay/ReleaseFeedback.h"
#include "tests/game/gameplay/MainUIFixture.h"

namespace kindwater::test {
namespace {

// Two maps and two creatures of the test's own: the koi (a carp) earns 10 in the lake and
// costs 8 at the sea; the crab earns 5 in both. Buffs: an omen on crabs (-1), a blessing of
// the sea (1), and a general omen of -300 % that turns every sign.
class ReleaseFeedbackTest : public MainUIFixture {
protected:
    void SetUp() override {
        MainUIFixture::SetUp();
        UseTables({{"MapCfg", "lake|0|Maps/park_lake_icon|Map.ParkLake|Maps/park_lake\n"
                              "sea|1|Maps/seaside_icon|Map.Seaside|Maps/seaside\n"},
                   {"ItemCfg", "koi|1|carp|Items/crucian|Item.Crucian|Item.Crucian.Desc|10,-8|100\n"
                               "crab|1|crab|Items/loach|Item.Loach|Item.Loach.Desc|5,5|80\n"},
                   {"BuffCfg", "crab_omen|B.CrabOmen|D|D2|1|60|crab|-1\n"
                               "sea_bless|B.SeaBless|D|D2|2|60|sea|1\n"
                               "gloom|B.Gloom|D|D2|0|60||-300\n"}});
    }
    // Keeps the order of the ids, which the case with two buffs depends on.
    static std::vector<std::shared_ptr<Buff>> Buffs(std::initializer_list<const char*> ids) {
        std::vector<std::shared_ptr<Buff>> out;
        for (const char* id : ids) {
            auto b = std::make_shared<Buff>();
            b->Id = id;
            b->Time = 60;
            out.push_back(b);
        }
        return out;
    }
    // Both ids must be in the tables of SetUp, since the rows looked up are dereferenced at once.
    static std::string Reason(const char* item, const char* map, std::initializer_list<const char*> buffs) {
        return ReleaseFeedback::HarmReason(*ConfigManager::GetConfigByID<ItemCfg>(item),
                                           *ConfigManager::GetConfigByID<MapCfg>(map), Buffs(buffs));
    }
    // Fills {0}, {1} and so on, one occurrence each: for Release.Harm.Map the species goes into
    // {0} and the place into {1}. A term that lacks an expected mark makes replace throw
    // std::out_of_range, which fails the test.
    static std::string Fill(std::string term, std::initializer_list<std::string> values) {
        std::string text = kw::Localization::Translate(term);
        int i = 0;
        for (const std::string& v : values) {
            const std::string mark = "{" + std::to_string(i++) + "}";
            text.replace(text.find(mark), mark.size(), v);
        }
        return text;
    }
    static std::string Tr(const char* term) { return kw::Localization::Translate(term); }
};

TEST_F(ReleaseFeedbackTest, EachHarmfulReleaseSaysWhyAndAGoodOneSaysNothing) {
    ASSERT_NE(Boot(), nullptr);
    struct Case {
        const char *item, *map;
        std::initializer_list<const char*> buffs;
        std::string expected;
    };
    // Built after Boot, so that the expected texts and the reasons use the same language. An empty
    // string means no harm: the koi's -8 at sea has a reason until sea_bless turns it, and gloom's
    // -300 % takes the crab's 5 below zero.
    const Case cases[] = {
        {"koi", "lake", {}, ""},
        {"koi", "sea", {}, Fill("Release.Harm.Map", {Tr("Species.Carp"), Tr("Map.Seaside")})},
        {"koi", "sea", {"sea_bless"}, ""},  // the blessing forces the sign up
        {"crab", "lake", {"crab_omen"}, Fill("Release.Harm.Buff", {Tr("B.CrabOmen"), Tr("Item.Loach")})},
        {"crab", "sea", {"crab_omen", "sea_bless"}, ""},  // the later buff wins, as in the sum
        {"crab", "lake", {"gloom"}, Fill("Release.Harm.Omen", {Tr("Item.Loach")})},
    };
    for (const Case& c : cases) EXPECT_EQ(Reason(c.item, c.map, c.buffs), c.expected) << c.item << " at " << c.map;
}

TEST_F(ReleaseFeedbackTest, AHarmfulStackIsExplainedOnceAndANewTitleIsAnnounced) {
    MainUI* ui = Open([](RpcData::Account& a) {
        a.set_first(false);
        (*a.mutable_resources())[Battle::ResType_merits] = 395;  // 善人 at 400
    });
    ASSERT_NE(ui, nullptr);
    ui->ChangeMap("sea");
    auto* koi = GameBase::Instance()->Account->add_items();
    koi->set_id("koi");
    koi->set_num(5);
    ui->GetBag().DropItem(ui->FlyNode()->position(), *koi, 5);
    Frames(120);
    // Five koi at -8 each cost 40, so the merits go from 395 to 355.
    EXPECT_EQ(GameBase::Instance()->GetRes(Battle::ResType_merits), 395 - 40);
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "Harmful release of koi"), 1) << "one reason for the stack";
    ASSERT_NE(UIManager::GetUI<BannerUI>(), nullptr);
    EXPECT_EQ(UIManager::GetUI<BannerUI>()->Shown(), Reason("koi", "sea", {}));

    ui->ChangeMap("lake");
    auto* crab = GameBase::Instance()->Account->add_items();
    crab->set_id("crab");
    crab->set_num(9);
    // Nine crabs at 5 each give 45, which brings 355 to exactly the 400 of the title.
    ui->GetBag().DropItem(ui->FlyNode()->position(), *crab, 9);
    Frames(120);
    ASSERT_EQ(Battle::Instance()->CurrentMerit->ID, "善人");
    const std::string banner = ReleaseFeedback::TitleText(*Battle::Instance()->CurrentMerit);
    ASSERT_NE(UIManager::GetUI<BannerUI>(), nullptr);
    EXPECT_EQ(UIManager::GetUI<BannerUI>()->Shown(), banner);
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "Title reached"), 1) << "the title is announced once";
    // The banner has already used part of its time, so its full length plus five frames must see
    // it gone. Its text was copied beforehand, as the checks below still need it.
    Frames(static_cast<int>(BannerUI::kSeconds * 60) + 5);
    EXPECT_FALSE(UIManager::CheckUI<BannerUI>()) << "the banner leaves by itself";
    EXPECT_NE(banner.find(MathG::NumToStringBig(20000)), std::string::npos) << banner;
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "Title reached: 善人"));
}

}  // namespace
}  // namespace kindwater::test
