/*
 * Drives cloud saving from the windows and the login adapters down to the files in the cloud. Each
 * test gets a temporary folder as its cloud and new platform services; the game uploads, lists,
 * downloads and deletes records there on a service worker, and Settle() waits until the answers
 * have come back to the main thread. Tests compare three things: the live account, the local save
 * file and the records in the cloud. SetAccount touches only the first, so a test that needs the
 * change on disk saves before it goes on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/Screen.h"
#include "engine/i18n/Localization.h"
#include "engine/services/CloudKeyValueStore.h"
#include "engine/services/CloudLocation.h"
#include "engine/services/CloudSaveService.h"
#include "engine/services/GameService.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/ServiceWorker.h"
#include "engine/services/Leaderboard.h"
#include "engine/services/TapSdk.h"
#include "engine/ui/TextService.h"
#include "src/audio/AudioManager.h"
#include "src/config/ConfigManager.h"
#include "src/config/ItemCfg.h"
#include "src/gameplay/PlayerSettings.h"
#include "src/gameplay/SettingsUI.h"
#include "src/platform/login/CloudRestore.h"
#include "src/platform/login/CloudSaveUI.h"
#include "src/platform/login/LoginAppleAbroad.h"
#include "src/platform/login/LoginTaptap.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/CommonConfirmUI.h"
#include "src/ui/framework/CommonTipUI.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/WaitingUI.h"
#include "tests/game/gameplay/ScreenshotFixture.h"
#include "tests/support/RcloneServer.h"

namespace kindwater::test {
namespace {
namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are, for exact comparison. A file that cannot be opened
// reads as an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A platform whose game service is not there at all.
class AbsentGameService : public kw::GameService {
public:
    void Authenticate() override {}
    bool IsAvailable() const override { return false; }
    bool IsSignedIn() const override { return false; }
    kw::LocalPlayer Player() const override { return {}; }
    // The done callback is dropped, so a score reported here gets no answer.
    void ReportScore(const std::string&, int64_t, ScoreDone) override {}
    std::shared_ptr<kw::Leaderboard> LoadLeaderboard(const std::string&) override { return nullptr; }
};

// The booted game with a cloud that is a folder of its own, and fresh platform services.
class CloudSaveTest : public ScreenshotFixture {
protected:
    void SetUp() override {
        ScreenshotFixture::SetUp();
        ResetServices();
        // A new directory for each test, so records from one test cannot show up in another.
        cloudDir = kwtest::MakeTempDir("cloud") + "/kindwater";
        UseCloud(cloudDir);
    }
    void TearDown() override {
        // Work in flight finishes first, and one frame delivers its answers while the game and its
        // services still exist. Only then are the services dropped.
        kw::ServiceWorker::WaitIdle();
        Frames(1);
        ResetServices();
        kw::CloudLocation::ResetActive();
        kw::TapSdk::Reset();
        ScreenshotFixture::TearDown();
    }
    // Dropping the current services keeps one test's sign-in, or a service it put in, from
    // reaching the next.
    static void ResetServices() {
        kw::GameService::Replace(nullptr);
        kw::KeyValueStore::Replace(nullptr);
        kw::CloudSaveService::Replace(nullptr);
    }
    static void UseCloud(const std::string& folder) {
        kw::CloudLocation location;
        location.kind = kw::CloudLocation::Kind::Folder;
        location.folder = folder;
        kw::CloudLocation::SetActive(location);
    }
    // A default location stands for no cloud at all.
    static void NoCloud() { kw::CloudLocation::SetActive(kw::CloudLocation{}); }

    // Frames until every service has answered and the routines waiting on them went on.
    void Settle() {
        // The loop runs at least five frames even when nothing is outstanding, because a routine
        // may start its next service call a few frames after the last answer. With the three
        // frames below that makes 8 at the least and 203 at the most.
        for (int i = 0; i < 200; ++i) {
            kw::ServiceWorker::WaitIdle();
            Frames(1);
            if (kw::ServiceWorker::Outstanding() == 0 && i > 3) break;
        }
        Frames(3);
    }
    // Enters play as the start button does, and waits for the main window.
    MainUI* EnterMain() {
        // Null is returned both when the boot fails and when the main window has not come up
        // within 600 frames, so callers assert on the result.
        if (!Boot()) return nullptr;
        GameBase::Instance()->Account->set_first(false);
        Battle::Instance()->StartBattle();
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (MainUI* ui = UIManager::GetUI<MainUI>()) return ui;
        }
        return nullptr;
    }
    // Asks the service directly and blocks, without touching the root's known record. The Now
    // calls return an error that is empty on success, which is why EXPECT_FALSE means it worked.
    std::vector<kw::CloudSaveRecord> Records() {
        std::vector<kw::CloudSaveRecord> records;
        EXPECT_FALSE(kw::CloudSaveService::Instance().ListNow(records));
        return records;
    }
    // A record uploaded straight to the cloud, carrying the save on disk.
    kw::CloudSaveRecord PutRecord(int64_t modifiedAt) {
        // Saving first makes sure that the file the record carries exists and matches the account.
        GameBase::Instance()->LoginHolder->Save();
        kw::CloudSaveRecord r = kw::CloudSaveService::Create(GameBase::CloudRecordName, GameBase::CloudRecordSummary,
                                                             modifiedAt, 0, 0, GameDataManager::FilePath());
        // Uploading past SaveCloud leaves earlier records alone, which is how a test can get two
        // of them.
        EXPECT_FALSE(kw::CloudSaveService::Instance().UploadNow(r));
        return r;
    }
    // Reads the audio manager's own table of sounds; an id with no entry counts as not played.
    static bool Played(const std::string& id) {
        const auto& blocks = AudioManager::Instance()->m_audioSingleDict;
        const auto it = blocks.find(id);
        return it != blocks.end() && it->second > 0.14f;
    }
    // Changes the live account only. The file keeps the old values until something saves.
    static void SetAccount(int64_t merits, int64_t power) {
        auto& res = *GameBase::Instance()->Account->mutable_resources();
        res[Battle::ResType_merits] = merits;
        res[Battle::ResType_power] = power;
    }
    std::vector<std::string> DatedSaves() const {
        std::vector<std::string> names;
        // This form of directory_iterator throws when the folder is missing, so a save must have
        // created it first.
        for (const auto& e : fs::directory_iterator(GameDataManager::GetDataPath() + "/Saves"))
            if (e.path().filename().string().starts_with("save-")) names.push_back(e.path().string());
        return names;
    }

    std::string cloudDir;
};

TEST_F(CloudSaveTest, AFetchKeepsTheFirstOfTwoRecordsAndAnEmptyCloudKeepsWhatWasKnown) {
    ASSERT_NE(Boot(), nullptr);
    GameBase* root = GameBase::Instance();
    const kw::CloudSaveRecord older = PutRecord(NowMs() - 60000);
    const kw::CloudSaveRecord newer = PutRecord(NowMs());
    int answers = 0;
    std::optional<kw::CloudSaveRecord> heard;
    root->LoadCloud([&](const std::optional<kw::CloudSaveRecord>& r) {
        ++answers;
        heard = r;
    });
    EXPECT_EQ(answers, 0) << "the fetch answers later, on the main thread";
    Settle();
    ASSERT_EQ(answers, 1);
    ASSERT_TRUE(root->TapGameSave);
    // Compared with the front of the listing and not with older or newer by name: the order of the
    // list decides which record is kept.
    EXPECT_EQ(root->TapGameSave->objectId, Records().front().objectId);
    EXPECT_EQ(heard->objectId, root->TapGameSave->objectId);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "云数据已同步"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "某种原因导致玩家云存档数量大于1，这是设计上不允许的"));

    // A cloud with no record: the record known before stays, and the caller still hears it.
    log().Clear();
    // The location is switched under the running game, and the next fetch already uses it.
    UseCloud(kwtest::MakeTempDir("empty-cloud"));
    root->LoadCloud([&](const std::optional<kw::CloudSaveRecord>& r) {
        ++answers;
        heard = r;
    });
    Settle();
    EXPECT_EQ(answers, 2);
    ASSERT_TRUE(heard);
    // The caller hears the record from the first fetch, so an empty cloud is not reported as
    // having no save.
    EXPECT_EQ(heard->objectId, root->TapGameSave->objectId);
    EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "云数据已同步"));
}

TEST_F(CloudSaveTest, AnUploadReplacesTheEarlierRecordSoThePlayerKeepsOne) {
    ASSERT_NE(Boot(), nullptr);
    GameBase* root = GameBase::Instance();
    std::vector<bool> answers;
    root->SaveCloud([&](bool ok) { answers.push_back(ok); });
    Settle();
    EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "移除旧云存档")) << "no earlier record, no deletion";
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "创建新的云存档对象"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "存储成功"));
    ASSERT_EQ(Records().size(), 1u);
    const std::string first = Records().front().objectId;
    EXPECT_EQ(root->TapGameSave->objectId, first);
    EXPECT_EQ(root->TapGameSave->name, "tarvok");
    EXPECT_EQ(root->TapGameSave->summary, "skelvin:tarvok");

    // A changed account makes the second upload differ from the first in content as well as in id.
    SetAccount(0, 4321);
    root->SaveCloud([&](bool ok) { answers.push_back(ok); });
    Settle();
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "移除旧云存档"));
    const std::vector<kw::CloudSaveRecord> after = Records();
    ASSERT_EQ(after.size(), 1u);
    // A new id shows that the record was replaced and not rewritten in place.
    EXPECT_NE(after.front().objectId, first);
    // The record carries the save as the local file holds it, written just before.
    ASSERT_FALSE(kw::CloudSaveService::Instance().DownloadNow(after.front(), dataDir() + "/fetched.dat"));
    EXPECT_EQ(ReadAll(dataDir() + "/fetched.dat"), ReadAll(GameDataManager::FilePath()));

    // Deleting removes the record from the cloud; the root still names the one it deleted.
    log().Clear();
    root->DelectCloud();
    Settle();
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "移除旧云存档"));
    EXPECT_TRUE(Records().empty());
    ASSERT_TRUE(root->TapGameSave);
    // After the deletion the root's record is a remembered one, so its presence does not prove
    // that the cloud still holds it.
    EXPECT_EQ(root->TapGameSave->objectId, after.front().objectId);
}

TEST_F(CloudSaveTest, WithNoCloudSetUploadAnswersNoAndTheWindowSaysHowToSetOne) {
    MainUI* main = EnterMain();
    ASSERT_NE(main, nullptr);
    // Taken away after play has begun, so the start itself runs with a working cloud.
    NoCloud();
    std::vector<bool> answers;
    GameBase::Instance()->SaveCloud([&](bool ok) { answers.push_back(ok); });
    Settle();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "存储失败:"));

    CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
    ASSERT_NE(ui, nullptr);
    Frames(2);
    for (kw::Button* b : {ui->UploadBtn.Get(), ui->DownloadBtn.Get()}) {
        b->onClick.Invoke();
        CommonTipUI* tip = UIManager::GetUI<CommonTipUI>();
        ASSERT_NE(tip, nullptr);
        EXPECT_NE(tip->Title->text.find("--cloud"), std::string::npos) << tip->Title->text;
        // The tip is confirmed and given 20 frames to go, so that the second button's tip is not
        // mistaken for the first.
        tip->OnConfirm();
        Frames(20);
    }
    // Refusing must not leave the waiting window behind, as it would cover the game.
    EXPECT_FALSE(UIManager::CheckUI<WaitingUI>());
}

TEST_F(CloudSaveTest, TheBaseAdapterRefusesLeaderboardsWhileSignedOutAndServesThemSignedIn) {
    ASSERT_NE(Boot(), nullptr);
    LoginHolder* login = GameBase::Instance()->LoginHolder.Get();
    EXPECT_EQ(login->LoadLeaderBoard("Endless"), nullptr);
    EXPECT_TRUE(Played("UI/refuse"));
    login->ReportScore("Endless", 10);  // dropped: nobody is signed in
    Settle();
    EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "Request to submit score"));

    // Starts as true so that the false below proves the callback ran. The comma expression stores
    // the answer and returns true from the lambda.
    bool answer = true;
    login->Login([&](bool ok) { return answer = ok, true; });
    EXPECT_FALSE(answer) << "the base hears no sign-in answer, so it answers no at once";
    // The no was given before sign-in ended; the sign-in itself goes on and is complete after
    // this.
    Settle();
    ASSERT_TRUE(login->IsSignedIn());
    auto board = login->LoadLeaderBoard("Endless");
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Id(), "Endless");
    login->ReportScore("Endless", 10);
    Settle();
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "Request to submit score finished successfully."));

    // No game service on this platform: said so, and no leaderboard.
    kw::GameService::Replace(std::make_unique<AbsentGameService>());
    EXPECT_EQ(login->LoadLeaderBoard("Endless"), nullptr);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "排行榜不可用"));
}

TEST_F(CloudSaveTest, TheGameServiceAdapterSignsInMirrorsTheSaveAndFollowsItsEvents) {
    ASSERT_NE(Boot(), nullptr);
    GameBase* root = GameBase::Instance();
    // The adapter the first scene names for the desktop.
    kw::Transform* node = root->transform()->Find("Login");
    ASSERT_NE(node, nullptr);
    auto* apple = node->gameObject()->GetComponent<LoginAppleAbroad>();
    ASSERT_NE(apple, nullptr);
    // Makes the root use this adapter from here on, so calls through the root reach the one being
    // tested.
    root->LoginHolder = apple;

    // Signed out: refused at once with the sound, nothing waits.
    std::vector<bool> answers;
    // The answer is there before any frame runs, so the refusal happens inside the call.
    apple->SaveCloud(true, [&](bool ok) { answers.push_back(ok); return true; });
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(Played("UI/refuse"));
    EXPECT_FALSE(UIManager::CheckUI<WaitingUI>());
    EXPECT_EQ(apple->LoadLeaderBoard("Endless"), nullptr);

    apple->StartRoutine(apple->Init());
    Settle();
    const kw::LocalPlayer player = kw::GameService::Instance().Player();
    ASSERT_FALSE(player.id.empty());
    // These lines cover the sign-in, the change of status and the first synchronisation. Their
    // presence is checked, not their order.
    for (const std::string& line : {std::string("登陆中"), std::string("Received auth status change event"),
                                   std::string("Auth status: SignedIn"), "Local player: " + player.displayName,
                                   std::string("已登陆:true"), "名称:" + player.displayName + " ID:" + player.id,
                                   std::string("登陆流程结束:True"), std::string("OnSynchronizeComplete"),
                                   std::string("Status:True")})
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info, line)) << line;
    EXPECT_FALSE(apple->dirtyCloudSave) << "the synchronisation it asked for has run";
    EXPECT_EQ(apple->PlayerName(), player.displayName);

    // Signed in: the save goes to the key-value store and the synchronisation answers.
    SetAccount(77, 8888);
    apple->SaveCloud(true, [&](bool ok) { answers.push_back(ok); return true; });
    // Checked before Settle(), since the waiting window opens within the call and is there only
    // until the answer comes.
    EXPECT_TRUE(UIManager::CheckUI<WaitingUI>());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "尝试下载云存档"));
    Settle();
    // The false is left from the refused attempt while signed out; the true is this save.
    EXPECT_EQ(answers, (std::vector<bool>{false, true}));
    const auto stored = kw::KeyValueStore::Instance().GetString(LoginAppleAbroad::CloudSaveKey);
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, ReadAll(GameDataManager::FilePath())) << "the text form is the save file's";
    apple->LoadCloud(false, [&](bool ok) { answers.push_back(ok); return true; });
    Settle();
    EXPECT_EQ(answers.back(), true);

    // Another machine writes the document: the next synchronisation tells why.
    const std::string document = cloudDir + "/" + kw::CloudKeyValueStore::DocumentPath;
    ASSERT_TRUE(fs::exists(document));
    // Written past the store, straight into the folder, as a second machine sharing it would do.
    // The adapter notices at its next synchronisation.
    std::ofstream(document, std::ios::trunc) << R"({"orvane_cloudsave":"elsewhere"})";
    apple->LoadCloud(false, {});
    Settle();
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "OnSavedDataChange:ServerChange"));

    // Disabled, it hears nothing.
    apple->SetEnabled(false);
    log().Clear();
    kw::GameService::Instance().Authenticate();
    Settle();
    EXPECT_FALSE(log().Contains(kw::LogLevel::Info, "Received auth status change event"));
    EXPECT_FALSE(apple->dirtyCloudSave);
    apple->SetEnabled(true);
}

TEST_F(CloudSaveTest, TheTapTapAdapterBringsTheSdkUp) {
    ASSERT_NE(Boot(), nullptr);
    auto* tap = GameBase::Instance()->gameObject()->AddComponent<LoginTaptap>();
    // Reset just before Init, so that an initialised SDK can only be the work of this adapter.
    kw::TapSdk::Reset();
    tap->StartRoutine(tap->Init());
    Frames(2);
    EXPECT_TRUE(kw::TapSdk::Initialised());
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "初始化防沉迷模块"));
    std::vector<bool> answers;
    tap->SaveCloud(true, [&](bool ok) { answers.push_back(ok); return true; });
    // Nobody is signed in, so the no comes at once, with no frame run.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(CloudSaveTest, TheCloudTimeShowsNoLeadingZerosAndTheHourOnItsOwnLine) {
    ASSERT_NE(Boot(), nullptr);
    // A tiny table with one letter per unit, upper case in one language and lower case in the
    // other, shows that the units come from the table and follow the language.
    kw::Localization::LoadFromText("Term\tzh-CN\ten\nYear\tY\ty\nMonth\tM\tm\nDay1\tD\td\nHour1\tH\th\nMinute\tN\tn\n");
    kw::Localization::SetLanguage("en");
    CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
    ASSERT_NE(ui, nullptr);
    // Month 3, day 5, hour 7 and minute 9 would each show a leading zero if the text were padded.
    ui->SetCloudTime({2026, 3, 5, 7, 9, 0, 0});
    EXPECT_EQ(ui->Time->text, "2026y3m5d\n7h9n");
    kw::Localization::SetLanguage("zh-CN");
    ui->SetCloudTime({2031, 12, 25, 23, 59, 0, 0});
    EXPECT_EQ(ui->Time->text, "2031Y12M25D\n23H59N");
}

TEST_F(CloudSaveTest, OpeningBringsTheAdvertCountersToTodayAndClosingSaves) {
    ASSERT_NE(Boot(), nullptr);
    RpcData::Account& a = *GameBase::Instance()->Account;
    (*a.mutable_ads())[0] = 5;
    // One day is 24 * 3600 * 1000 = 86,400,000 milliseconds, so the counters belong to yesterday
    // when the window opens.
    a.set_adsdate(MathG::ConvertDateTimeToLong(kNow.AddMilliseconds(-24 * 3600 * 1000)));
    const size_t saves = login->saves.size();
    CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(a.ads().at(0), 0);
    EXPECT_EQ(a.adsdate(), NowMs());
    // Opening changes the account in memory without saving; the one extra save counted below
    // belongs to the close.
    EXPECT_EQ(login->saves.size(), saves);
    ui->CloseBtn->onClick.Invoke();
    EXPECT_TRUE(Played("UI/click"));
    EXPECT_FALSE(UIManager::CheckUI<CloudSaveUI>());
    EXPECT_EQ(login->saves.size(), saves + 1);
}

TEST_F(CloudSaveTest, DownloadingRestoresTheUploadedAccountAndKeepsTheOldSaveAsADatedFile) {
    MainUI* main = EnterMain();
    ASSERT_NE(main, nullptr);
    // The player uploads from the window opened by the header's cloud button.
    kw::Transform* cloudBtn = main->transform()->Find("Frame/CloudBtn");
    ASSERT_NE(cloudBtn, nullptr);
    SetAccount(500, 12345);
    // A stack of the first creature the loaded table knows.
    const std::string creature = ConfigManager::GetConfigList<ItemCfg>().front()->ID;
    RpcData::Item* stack = GameBase::Instance()->Account->add_items();
    stack->set_id(creature);
    stack->set_num(3);
    // A copy, because the live account is changed below and later replaced by the restored one.
    const RpcData::Account uploaded = *GameBase::Instance()->Account;
    cloudBtn->gameObject()->GetComponent<kw::Button>()->onClick.Invoke();
    CloudSaveUI* ui = UIManager::GetUI<CloudSaveUI>();
    ASSERT_NE(ui, nullptr);
    Settle();
    ui->UploadBtn->onClick.Invoke();
    EXPECT_TRUE(UIManager::CheckUI<WaitingUI>());
    Settle();
    EXPECT_FALSE(UIManager::CheckUI<WaitingUI>());
    ASSERT_EQ(Records().size(), 1u);
    ASSERT_NE(UIManager::GetUI<CommonTipUI>(), nullptr);
    UIManager::GetUI<CommonTipUI>()->OnConfirm();
    Frames(20);

    // Played on: the save in play moves away from the cloud's.
    now = now.AddSeconds(90);
    // -40 and 500 cannot be confused when the two columns are searched for them.
    SetAccount(-40, 77);
    GameBase::Instance()->LoginHolder->Save();

    ui->DownloadBtn->onClick.Invoke();
    Settle();
    CommonConfirmUI* ask = UIManager::GetUI<CommonConfirmUI>();
    ASSERT_NE(ask, nullptr);
    // Both saves side by side: this machine's on the left, the cloud's on the right.
    kw::Transform* panel = ask->contentTxt->transform()->parent();
    const std::string here = panel->Find("HereColumn")->gameObject()->GetComponent<kw::Text>()->text;
    const std::string cloud = panel->Find("CloudColumn")->gameObject()->GetComponent<kw::Text>()->text;
    EXPECT_NE(here.find("-40"), std::string::npos) << here;
    EXPECT_NE(cloud.find("500"), std::string::npos) << cloud;
    EXPECT_NE(cloud.find(MathG::NumToStringBig(12345)), std::string::npos) << cloud;
    GameDataManager::Bytes fetched;
    // The cloud's file is already downloaded and decodes while the question is still open; the
    // restore itself waits for the OK button.
    EXPECT_EQ(GameDataManager::Instance()->LoadFile(GameDataManager::FileCloudLocalPath(), fetched),
              GameDataManager::FileState::Decoded);

    ask->okBtn->onClick.Invoke();
    MainUI* again = nullptr;
    for (int i = 0; i < 600 && !again; ++i) {
        Frames(1);
        again = UIManager::GetUI<MainUI>();
    }
    ASSERT_NE(again, nullptr) << "the game goes on with the cloud's account";
    const RpcData::Account& after = *GameBase::Instance()->Account;
    EXPECT_EQ(after.uid(), uploaded.uid());
    EXPECT_EQ(after.resources().at(Battle::ResType_merits), 500);
    EXPECT_GE(after.resources().at(Battle::ResType_power), 12345) << "offline power may be added, never taken";
    ASSERT_EQ(after.items_size(), 1);
    EXPECT_EQ(after.items(0).id(), creature);
    EXPECT_EQ(after.items(0).num(), 3);
    // The title is worked out again from the restored merits of 500, not carried over from the -40
    // of the save in play.
    EXPECT_EQ(Battle::Instance()->CurrentMerit, Battle::TitleFor(500));
    const std::vector<std::string> kept = DatedSaves();
    // Exactly one dated file, so the restore set the old save aside once.
    ASSERT_EQ(kept.size(), 1u);
    GameDataManager::Bytes keptBytes;
    ASSERT_EQ(GameDataManager::Instance()->LoadFile(kept.front(), keptBytes), GameDataManager::FileState::Decoded);
    const auto old = AccountDataExtend::Decode(keptBytes);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(old->resources().at(Battle::ResType_merits), -40) << "the save in play is kept as it was";
    // The ordinary save on disk now holds the cloud's account as well, so the next start loads the
    // same values as the running game.
    EXPECT_EQ(AccountDataExtend::Load("save")->resources().at(Battle::ResType_merits), 500);
}

TEST_F(CloudSaveTest, ADamagedCloudFileIsRefusedAndTheSaveInPlayIsUntouched) {
    MainUI* main = EnterMain();
    ASSERT_NE(main, nullptr);
    GameBase* root = GameBase::Instance();
    root->SaveCloud();
    Settle();
    ASSERT_EQ(Records().size(), 1u);
    // Damaged in the cloud: one character of the text changed, and a file of another kind.
    const std::string file = cloudDir + "/records/" + Records().front().objectId + ".dat";
    ASSERT_TRUE(fs::exists(file)) << file;
    std::string text = ReadAll(file);
    // An A in the middle becomes a B and another character becomes an A, so the text surely
    // changes while its length stays the same. The second case replaces the whole text with
    // something that is no save.
    for (const std::string& damaged : {std::string(text).replace(text.size() / 2, 1, text[text.size() / 2] == 'A' ? "B" : "A"),
                                      std::string("not a save at all")}) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << damaged;
        SetAccount(3, 33);
        root->LoginHolder->Save();
        // Taken after the save, so the comparison below covers exactly the file in place when the
        // download was refused.
        const std::string before = ReadAll(GameDataManager::FilePath());
        CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
        ASSERT_NE(ui, nullptr);
        Settle();
        ui->DownloadBtn->onClick.Invoke();
        Settle();
        EXPECT_FALSE(UIManager::CheckUI<CommonConfirmUI>());
        CommonTipUI* tip = UIManager::GetUI<CommonTipUI>();
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(tip->Title->text, kw::Localization::Translate("CloudSave.Damaged"));
        EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "The cloud save is refused"));
        EXPECT_EQ(ReadAll(GameDataManager::FilePath()), before);
        EXPECT_EQ(root->GetRes(Battle::ResType_power), 33);
        // No dated copy either: the refusal comes before the step that sets the old save aside.
        EXPECT_TRUE(DatedSaves().empty());
        tip->OnConfirm();
        ui->Close();
        // Gives the tip and the window time to close, so the next pass finds neither of them left
        // over.
        Frames(20);
    }
}

TEST_F(CloudSaveTest, OverWebDavTheDownloadRestoresTheAccountAndNeverShowsThePassword) {
    const std::string served = kwtest::MakeTempDir("dav");
    const std::string password = "pw-Kq27-not-for-logs";
    kwtest::RcloneServer server(served, "kwplayer", password);
    // A machine that cannot start the server skips the test and gives the reason, instead of
    // failing.
    if (!server.Started()) GTEST_SKIP() << server.why();
    kw::CloudLocation location;
    location.kind = kw::CloudLocation::Kind::WebDav;
    location.url = server.Url() + "/kindwater";
    location.user = "kwplayer";
    location.password = password;
    kw::CloudLocation::SetActive(location);

    ASSERT_NE(EnterMain(), nullptr);
    GameBase* root = GameBase::Instance();
    SetAccount(321, 4567);
    bool uploaded = false;
    root->SaveCloud([&](bool ok) { uploaded = ok; });
    Settle();
    ASSERT_TRUE(uploaded);
    // Moves the live account away from what was uploaded, so the 321 found at the end can only
    // have come back from the cloud.
    SetAccount(1, 1);

    CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
    ASSERT_NE(ui, nullptr);
    Settle();
    // The field shows the bare location, without the user or the password.
    EXPECT_EQ(ui->Location->text(), location.url);
    ui->DownloadBtn->onClick.Invoke();
    CommonConfirmUI* ask = nullptr;
    // Waits for the question itself for up to 600 frames, as a download through a server can take
    // more steps than Settle() allows for.
    for (int i = 0; i < 600 && !ask; ++i) {
        kw::ServiceWorker::WaitIdle();
        Frames(1);
        ask = UIManager::GetUI<CommonConfirmUI>();
    }
    ASSERT_NE(ask, nullptr);
    ask->okBtn->onClick.Invoke();
    for (int i = 0; i < 600 && !UIManager::GetUI<MainUI>(); ++i) Frames(1);
    EXPECT_EQ(root->GetRes(Battle::ResType_merits), 321);
    for (kw::LogLevel level : {kw::LogLevel::Info, kw::LogLevel::Warning, kw::LogLevel::Error})
        EXPECT_FALSE(log().Contains(level, password));
}

TEST_F(CloudSaveTest, TheWindowShowsTheCloudInEnglishAndChinese) {
    kw::Screen::SetSize(1080, 1920);
    // The pictures and the drawn texts need a rendering backend, so without one there is nothing
    // to check.
    if (!StartBackend()) GTEST_SKIP() << "no offscreen video";
    // The layout checks mean something only with the texts the game really ships.
    UseShippedTables();
    ASSERT_NE(Boot(), nullptr);
    GameBase::Instance()->Account->set_first(false);
    Battle::Instance()->UpdateLevel();
    ASSERT_NE(UIManager::OpenUI<MainUI>(), nullptr);
    Frames(30);
    GameBase::Instance()->SaveCloud();
    Settle();
    // An empty name means no picture: those languages still run one frame and go through the same
    // layout checks.
    for (auto [lang, shot] : {std::pair{RpcData::EN, "cloud-save"}, std::pair{RpcData::CN, "cloud-save-zh"},
                              std::pair{RpcData::TCN, ""}, std::pair{RpcData::JP, ""}}) {
        PlayerSettings::SetLanguage(lang);
        CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
        ASSERT_NE(ui, nullptr);
        Settle();
        if (*shot) ASSERT_TRUE(Shot(shot));
        else Frames(1);
        // Every label of the window fits its box in each language.
        for (kw::Text* text : ui->gameObject()->GetComponentsInChildren<kw::Text>()) {
            // The location field is left out because its length depends on the folder and not on a
            // translation.
            if (text->text.empty() || text == ui->Location->textComponent.Get()) continue;
            const kw::Rect box = text->transform()->AsRect()->rect();
            const kw::Vec2 size = kw::TextService::Current().Measure(text->style(), text->text, box.width);
            // Line spacing beyond the font size is not counted against the box. If a line of font
            // size 20 measures 24, the leading is 4, and a text measured at 52 is held against the
            // box as 48.
            const float leading = std::max(0.f, kw::TextService::Current().Measure(text->style(), "Ag", 0).y -
                                                    static_cast<float>(text->fontSize));
            EXPECT_LE(size.y - leading, box.height + 1) << lang << " " << text->gameObject()->name() << ": " << text->text;
        }
        // The record's time in its box: two lines, inside the panel, and the location shown.
        const kw::DateTime t = MathG::ConvertLongToDateTime(GameBase::Instance()->TapGameSave->modifiedAt);
        EXPECT_NE(ui->Time->text.find(std::to_string(t.year)), std::string::npos) << ui->Time->text;
        // Looks at what was actually drawn in the last frame, not at what the component holds.
        const auto& texts = backend->lastDrawList().texts;
        const auto time = std::find_if(texts.begin(), texts.end(), [&](const kw::DrawText& d) { return d.text == ui->Time->text; });
        ASSERT_NE(time, texts.end());
        const kw::Vec2 measured = kw::TextService::Current().Measure(time->style, time->text, time->boxSize.x);
        EXPECT_LE(measured.x, time->boxSize.x + 1);
        EXPECT_LE(measured.y, time->boxSize.y + 1);
        // With a font size of 20 the limit is 30: a single line of usual spacing stays below it,
        // while two lines come to 40 or more.
        EXPECT_GT(measured.y, 1.5f * static_cast<float>(time->style.fontSize)) << "the hour stands on a second line";
        EXPECT_TRUE(Drew(cloudDir)) << "the folder is shown";
        EXPECT_TRUE(Drew(kw::Localization::Translate("CloudSave.Upload")));
        ui->Close();
        Frames(20);
    }
    // The question before a download: both saves side by side, each column inside the panel.
    PlayerSettings::SetLanguage(RpcData::EN);
    // Gives the left column values unlike the uploaded ones; the cloud side still shows the record
    // saved at the start.
    SetAccount(-40, 77);
    CloudSaveUI* ui = UIManager::OpenUI<CloudSaveUI>();
    Settle();
    ui->DownloadBtn->onClick.Invoke();
    Settle();
    CommonConfirmUI* ask = UIManager::GetUI<CommonConfirmUI>();
    ASSERT_NE(ask, nullptr);
    Frames(20);
    ASSERT_TRUE(Shot("cloud-compare"));
    const kw::Rect panel = ask->contentTxt->transform()->parent()->AsRect()->rect();
    for (const char* column : {"HereColumn", "CloudColumn"}) {
        kw::Text* text = ask->contentTxt->transform()->parent()->Find(column)->gameObject()->GetComponent<kw::Text>();
        EXPECT_TRUE(Drew(text->text)) << column;
        const kw::Rect box = text->transform()->AsRect()->rect();
        // Measured at the column's own width, so wrapped lines count towards the height.
        const kw::Vec2 measured = kw::TextService::Current().Measure(text->style(), text->text, box.width);
        EXPECT_LE(measured.y, box.height + 1) << column << ": " << text->text;
        EXPECT_LE(box.width * 2, panel.width) << "two columns fit the panel";
    }
}

TEST_F(CloudSaveTest, TheSettingsOpenTheCloudWindowWhereTheLocationIsTypedIn) {
    ASSERT_NE(Boot(), nullptr);
    SettingsUI* settings = UIManager::OpenUI<SettingsUI>();
    ASSERT_NE(settings, nullptr);
    kw::Transform* row = settings->transform()->Find("Frame/Panel/CloudBtn");
    ASSERT_NE(row, nullptr);
    // Goes through the real button, so a missing or wrongly wired row in the settings fails here.
    row->gameObject()->GetComponent<kw::Button>()->onClick.Invoke();
    CloudSaveUI* ui = UIManager::GetUI<CloudSaveUI>();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Location->text(), cloudDir);

    const std::string elsewhere = kwtest::MakeTempDir("other-cloud");
    // Hands the text over directly, as if the player had finished typing it in the field.
    ui->CommitLocation(elsewhere);
    EXPECT_EQ(kw::CloudLocation::Active().folder, elsewhere);
    EXPECT_EQ(kw::PlayerPrefs::GetString(kw::CloudLocation::LocationKey), elsewhere) << "kept for the next run";
    EXPECT_EQ(ui->LocationHint->text, kw::Localization::Translate("CloudSave.LocationKept"));

    // A kind of address the game does not accept. The active location stays as it was, and the
    // field goes back to the last good one.
    ui->CommitLocation("ftp://example.org/kw");
    EXPECT_EQ(kw::CloudLocation::Active().folder, elsewhere) << "a place that cannot be used changes nothing";
    EXPECT_EQ(ui->Location->text(), elsewhere);
    // Searched for and not compared whole, as the hint may hold more than this sentence.
    EXPECT_NE(ui->LocationHint->text.find(kw::Localization::Translate("CloudSave.LocationRefused")), std::string::npos);
}

}  // namespace
}  // namespace kindwater::test
