#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/TextAsset.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "src/config/ConfigManager.h"
#include "src/core/GameBase.h"
#include "src/core/LoadingUI.h"
#include "src/gameplay/Battle.h"
#include "src/gameplay/MainUI.h"
#include "src/platform/login/LoginHolder.h"
#include "src/res/ResourceManager.h"
#include "src/save/AccountDataExtend.h"
#include "src/ui/framework/UIManager.h"
#include "src/util/MathG.h"
#include "tests/support/GameTest.h"

namespace kindwater::test {

// A login holder that notes what the account held at each save before writing it.
class RecordingLogin : public LoginHolder {
public:
    struct Seen {
        int64_t saveTime = 0;
        std::map<std::string, int32_t> buffs;
        int64_t power = 0;
    };
    std::vector<Seen> saves;
    std::vector<std::string>* events = nullptr;

    void Save() override {
        auto& account = *GameBase::Instance()->Account;
        saves.push_back({account.savetime(), {account.buffs().begin(), account.buffs().end()},
                         GameBase::Instance()->GetRes(1)});
        if (events) events->push_back("save");
        LoginHolder::Save();
    }
};

// The booted game on a small title table, a frozen clock and a recording login holder.
// Titles, listed out of threshold order on purpose: 凡人 0, 信士 2000, 善人 400 upward;
// 罪人 -1000, 恶人 -100 downward.
class BattleFixture : public kwtest::GameTest {
protected:
    static constexpr const char* kTitles =
        "凡人|T.0|D.0|0|5|10000|1\n"
        "信士|T.2|D.2|2000|20|40000|3\n"
        "善人|T.1|D.1|400|10|20000|2\n"
        "罪人|T.-2|D.-2|-1000|3|3000|3\n"
        "恶人|T.-1|D.-1|-100|4|4000|2\n";

    const kw::DateTime kNow{2026, 5, 1, 12, 0, 0, 0};

    void SetUp() override {
        kwtest::GameTest::SetUp();
        kw::Clock::SetSource([this] { return now; });
        UseTitles(kTitles);
    }
    void TearDown() override {
        kw::SceneManager::OnSceneLoaded() = nullptr;
        ConfigManager::SetTextSource(nullptr);
        ConfigManager::Clear();
        kwtest::GameTest::TearDown();
    }

    void UseTitles(std::string table) { UseTables({{"LevelCfg", std::move(table)}}); }

    // Every table the shipped one, titles too, as the game loads them: for the pictures players
    // and reviewers look at. Such a test takes its numbers and names from the loaded tables.
    void UseShippedTables() {
        ConfigManager::Clear();
        ConfigManager::SetTextSource(nullptr);
    }

    // Tables the test sets, by row type ("ItemCfg"), in place of the shipped ones; the title
    // table is the fixture's own unless given. Every other table is the shipped one.
    void UseTables(std::map<std::string, std::string> tables) {
        tables.try_emplace("LevelCfg", kTitles);
        ConfigManager::Clear();
        ConfigManager::SetTextSource([tables](const std::string& path) -> std::optional<std::string> {
            if (path.starts_with("Config/"))
                if (auto it = tables.find(path.substr(7)); it != tables.end()) return it->second;
            if (auto* asset = ResourceManager::LoadPrefabSync<kw::TextAsset>(path)) return asset->text();
            return std::nullopt;
        });
    }

    // Boots to the start window and swaps in the recording login holder.
    Battle* Boot() {
        if (!BootToReady()) return nullptr;
        GameBase* root = GameBase::Instance();
        login = root->gameObject()->AddComponent<RecordingLogin>();
        root->LoginHolder = login;
        return Battle::Instance();
    }

    // A returning player past the tutorial with `num` of creature `id` in the bag, in play: the
    // main window up, its map shown and the loading over. Null if that never comes.
    MainUI* EnterWithStack(const std::string& id, int num) {
        Battle* battle = Boot();
        if (!battle) return nullptr;
        RpcData::Account& account = *GameBase::Instance()->Account;
        account.set_first(false);
        account.set_savetime(NowMs());
        RpcData::Item* item = account.add_items();
        item->set_id(id);
        item->set_num(num);
        battle->StartBattle();
        for (int i = 0; i < 600 && (!UIManager::GetUI<MainUI>() || UIManager::GetUI<LoadingUI>()); ++i)
            Frames(1, 1.f / 64.f);
        MainUI* main = UIManager::GetUI<MainUI>();
        return main && main->MapView() ? main : nullptr;
    }

    int64_t NowMs() const { return MathG::ConvertDateTimeToLong(now); }
    int64_t Power() const { return GameBase::Instance()->GetRes(1); }
    void SetRes(int32_t type, int64_t value) { (*GameBase::Instance()->Account->mutable_resources())[type] = value; }

    // The save on disk, decoded.
    std::unique_ptr<RpcData::Account> SavedAccount() { return AccountDataExtend::Load("save"); }

    kw::DateTime now = kNow;
    RecordingLogin* login = nullptr;
};

}  // namespace kindwater::test
