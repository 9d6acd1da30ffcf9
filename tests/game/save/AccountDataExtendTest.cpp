/*
 * Exercises how AccountDataExtend makes, loads and rescues an account, using real files in the
 * fixture's saves directory. A test puts a save.dat, a .bak or both in place through store() or
 * WriteFile, calls Load, then checks the returned account, the files left on disk and the log. The
 * fixture's clock, now, drives the time stamps, the advert day check and the names given to files
 * moved aside. Language, volumes and the GameDataManager instance outlive a single call, so tests
 * first set a state that differs from the one they expect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <google/protobuf/util/message_differencer.h>

#include "engine/core/GameObject.h"
#include "src/audio/AudioManager.h"
#include "src/core/GameBase.h"
#include "src/save/XmlSaver.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace {
namespace fs = std::filesystem;
using kindwater::AccountDataExtend;
using kindwater::GameDataManager;

class AccountDataExtendTest : public kwtest::SaveStoreTest {
protected:
    // The environment belongs to the whole process, so the region is removed here or it would
    // choose the language in later tests.
    void TearDown() override {
        ::unsetenv("KINDWATER_REGION");
        SaveStoreTest::TearDown();
    }
    // The root, without running its start-up (no frame is ticked).
    kindwater::GameBase* MakeRoot() {
        return kw::GameObject::Create("GameBase")->AddComponent<kindwater::GameBase>();
    }
    // Returns bare file names in whatever order the directory yields them, so compare the whole
    // vector only when one entry is expected. The saves directory must exist, because this form of
    // directory_iterator throws otherwise.
    std::vector<std::string> CorruptFiles() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(savesDir()))
            if (e.path().filename().string().starts_with("save.dat.corrupt-")) out.push_back(e.path().filename().string());
        return out;
    }
};

TEST_F(AccountDataExtendTest, NewAccountHoldsExactlyTheStartingValues) {
    MakeRoot();
    const auto a = AccountDataExtend::MakeAccount();
    ASSERT_TRUE(a);
    // The milliseconds count: the stamps below must equal 07:15:02.250, not the whole second.
    const int64_t nowMs = kw::DateTime{2024, 3, 10, 7, 15, 2, 250}.ToEpochMilliseconds();
    EXPECT_EQ(a->resources().size(), 1u);
    EXPECT_EQ(a->resources().at(1), 20000);
    EXPECT_EQ(a->ads().size(), 2u);
    // at() does not insert a missing key, so these two lines also prove that counters 0 and 1 are
    // really present with the value 0.
    EXPECT_EQ(a->ads().at(0), 0);
    EXPECT_EQ(a->ads().at(1), 0);
    EXPECT_EQ(a->adsdate(), nowMs);
    EXPECT_EQ(a->savetime(), nowMs);
    ASSERT_TRUE(a->has_setting());
    EXPECT_EQ(a->setting().audio(), kindwater::AudioManager::kDefaultAudioVolume);
    EXPECT_EQ(a->setting().music(), kindwater::AudioManager::kDefaultMusicVolume);
    EXPECT_TRUE(a->setting().fps());
    EXPECT_FALSE(a->setting().shock());
    EXPECT_TRUE(a->first());
    EXPECT_TRUE(a->items().empty());
    EXPECT_TRUE(a->buffs().empty());
    EXPECT_EQ(a->edition(), "");
    EXPECT_EQ(a->nickname(), "");
    // The id is a sign-extended 32-bit number: the top half is all zeros or all ones.
    const uint32_t top = static_cast<uint32_t>(a->uid() >> 32);
    EXPECT_TRUE(top == 0 || top == 0xFFFFFFFFu);
    // The line above would still accept a top half that disagrees with the lower one. This ties
    // them together: a low half of 0x80000000 is negative as int32_t and needs a top half of all
    // ones, while 0x7FFFFFFF needs zeros.
    EXPECT_EQ(top == 0xFFFFFFFFu, static_cast<int32_t>(a->uid() & 0xFFFFFFFFu) < 0);
    EXPECT_FALSE(fs::exists(savePath())) << "nothing is saved when an account is made";
}

TEST_F(AccountDataExtendTest, FirstSettingTakesItsLanguageFromTheRegion) {
    struct Case {
        const char* region;
        RpcData::LanguageType language;
    };
    // TW and HK share one language, regions without their own entry fall back to EN, and
    // lower-case "cn" gives EN because the match is case-sensitive.
    const Case cases[] = {{"CN", RpcData::CN}, {"JP", RpcData::JP}, {"TW", RpcData::TCN}, {"HK", RpcData::TCN},
                          {"US", RpcData::EN}, {"cn", RpcData::EN}, {"", RpcData::EN}};
    for (const auto& c : cases) EXPECT_EQ(AccountDataExtend::LanguageForRegion(c.region), c.language) << c.region;

    MakeRoot();
    ::setenv("KINDWATER_REGION", "HK", 1);
    // The account starts without a setting, so InitSetting has to create one and take its language
    // from the environment variable set above.
    RpcData::Account account;
    AccountDataExtend::InitSetting(account);
    EXPECT_EQ(account.setting().language(), RpcData::TCN);
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "zh-TW") << "the language is applied when the setting is made";
}

// The saved language is the player's choice: it is applied on every load, not only when the
// setting is first made, or a returning player sees the start-up language.
TEST_F(AccountDataExtendTest, ALoadedSettingIsKeptAndItsLanguageApplied) {
    MakeRoot();
    ::setenv("KINDWATER_REGION", "CN", 1);
    // Neither this starting language nor the CN region leads to "ja", so finding "ja" after the
    // load proves that it came from the save.
    kw::Localization::SetLanguage("en");
    auto saved = WithMerits(3);
    saved.mutable_setting()->set_language(RpcData::JP);
    saved.mutable_setting()->set_music(0.25f);
    ASSERT_TRUE(store().Save(saved, "save"));
    const auto loaded = AccountDataExtend::Load("save");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "读取成功:save"));
    // Compares the complete setting message, so a load that replaced even one saved field with a
    // first-run default would fail.
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(loaded->setting(), saved.setting()));
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "ja");
    EXPECT_EQ(kindwater::AudioManager::Instance()->MusicVolume(), 0.25f);
    EXPECT_EQ(kindwater::AudioManager::Instance()->AudioVolume(), 0.5f);

    // The current language is "ja" at this point, so the switch to "zh-CN" below shows that the
    // newly made setting is applied as well as stored.
    RpcData::Account bare;  // a save without a setting gets the first-run one
    ASSERT_TRUE(store().Save(bare, "save"));
    const auto filled = AccountDataExtend::Load("save");
    ASSERT_TRUE(filled && filled->has_setting());
    EXPECT_EQ(filled->setting().audio(), kindwater::AudioManager::kDefaultAudioVolume);
    EXPECT_EQ(filled->setting().music(), kindwater::AudioManager::kDefaultMusicVolume);
    EXPECT_TRUE(filled->setting().fps());
    EXPECT_EQ(filled->setting().language(), RpcData::CN);
    EXPECT_EQ(kw::Localization::CurrentLanguage(), "zh-CN");
}

TEST_F(AccountDataExtendTest, AdvertCountersResetWhenTheDayChangedFieldByField) {
    struct Case {
        kw::DateTime stored;
        kw::DateTime today;
        bool resets;
    };
    // The rows fit a reset when the year, month or day of today is greater than the stored one,
    // each compared alone. Stored 1 April seen on 10 March lies in the future, yet it resets
    // because day 10 is above day 1. Stored 31 March seen on 10 March is kept, so a plain "the
    // dates differ" test would break that row.
    const Case cases[] = {
        {{2024, 3, 9, 23, 59, 59, 0}, {2024, 3, 10, 0, 0, 1, 0}, true},   // yesterday
        {{2024, 3, 10, 0, 0, 0, 0}, {2024, 3, 10, 23, 0, 0, 0}, false},   // earlier today
        {{2023, 12, 31, 12, 0, 0, 0}, {2024, 1, 1, 12, 0, 0, 0}, true},   // last year
        {{2024, 3, 31, 0, 0, 0, 0}, {2024, 3, 10, 0, 0, 0, 0}, false},    // later this month
        {{2024, 4, 1, 0, 0, 0, 0}, {2024, 3, 10, 0, 0, 0, 0}, true},      // a later month, smaller day
    };
    for (const auto& c : cases) {
        // LoadAds takes today from the fixture's clock, so it must be moved before the call.
        now = c.today;
        RpcData::Account a;
        a.set_adsdate(c.stored.ToEpochMilliseconds());
        (*a.mutable_ads())[0] = 2;
        (*a.mutable_ads())[1] = 3;
        AccountDataExtend::LoadAds(a);
        const auto label = c.stored.ToString() + " seen on " + c.today.ToString();
        EXPECT_EQ(a.ads().at(0), c.resets ? 0 : 2) << label;
        EXPECT_EQ(a.ads().at(1), c.resets ? 0 : 3) << label;
        // A reset also stamps the account with today's time, which keeps the counters from being
        // cleared again on the same day. Without a reset the stored time stays exactly as it was.
        EXPECT_EQ(a.adsdate(), (c.resets ? c.today : c.stored).ToEpochMilliseconds()) << label;
    }
}

TEST_F(AccountDataExtendTest, UndecodableSaveIsMovedAsideAndTheBackupUsed) {
    const kindwater::XmlSaver otherKey("0123456789abcdef0123456789abcdef");
    // Encrypted with the store's own key, so it decrypts properly and fails only at the parse:
    // 0x0A opens field 1 as a string, 0x7F claims 127 bytes, and just one follows. The explicit
    // length 3 fixes the size of the view.
    const std::string notAnAccount = store().xs.Encrypt(std::string_view("\x0A\x7F\x01", 3));
    struct Case {
        const char* name;
        std::string text;
    };
    // Each row breaks a different stage of reading. The wrong-key row carries 99 merits, so the 7
    // expected below can only have come from the backup.
    const Case cases[] = {
        {"bad base64", "this is not base64!"},
        {"wrong key", otherKey.Encrypt(std::string_view(WithMerits(99).SerializeAsString()))},
        {"not an account", notAnAccount},
        {"empty file", ""},
    };
    for (const auto& c : cases) {
        // The clock stands still, so a file moved aside in an earlier pass would hold the name
        // this pass expects. Clearing the directory and the instance starts each row afresh.
        fs::remove_all(savesDir());
        GameDataManager::ResetInstance();
        ASSERT_TRUE(store().Save(WithMerits(7), "save"));
        // Renaming the good save by hand leaves 7 merits in the .bak and frees save.dat for the
        // bad text.
        fs::rename(savePath(), savePath() + ".bak");
        WriteFile(savePath(), c.text);
        std::vector<AccountDataExtend::CorruptSave> reports;
        AccountDataExtend::OnCorruptSave = [&](const AccountDataExtend::CorruptSave& r) { reports.push_back(r); };

        const auto loaded = AccountDataExtend::Load("save");
        ASSERT_TRUE(loaded) << c.name;
        EXPECT_EQ(Merits(*loaded), 7) << c.name;
        // Loading from the backup does not write save.dat again; the path stays empty until the
        // next save.
        EXPECT_FALSE(fs::exists(savePath())) << c.name;
        // The suffix is the test clock, 2024-03-10 07:15:02, written as date and time without the
        // milliseconds.
        ASSERT_EQ(CorruptFiles(), std::vector<std::string>{"save.dat.corrupt-20240310-071502"}) << c.name;
        EXPECT_EQ(ReadFile(savesDir() + "/save.dat.corrupt-20240310-071502"), c.text) << "kept as it was";
        ASSERT_EQ(reports.size(), 1u) << c.name;
        EXPECT_TRUE(reports[0].restoredFromBackup);
        EXPECT_EQ(reports[0].movedTo, savesDir() + "/save.dat.corrupt-20240310-071502");
        EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "moved aside")) << c.name;
        EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "from the backup")) << c.name;

        // Saving goes on as normal; the backup stays the good copy.
        ASSERT_TRUE(store().Save(WithMerits(8), "save"));
        EXPECT_EQ(MeritsInFile(savePath()), 8);
        // With the bad file moved away, the save above found no old save.dat, and it must leave
        // the backup at 7 merits.
        EXPECT_EQ(MeritsInFile(savePath() + ".bak"), 7);
    }
}

TEST_F(AccountDataExtendTest, WithoutAGoodBackupLoadGivesNothingSoANewAccountIsMade) {
    WriteFile(savePath(), "garbage");
    bool told = false;
    // The callback stays installed for both loads in this test, so its expectation covers the
    // second one too.
    AccountDataExtend::OnCorruptSave = [&](const AccountDataExtend::CorruptSave& r) {
        told = true;
        EXPECT_FALSE(r.restoredFromBackup);
    };
    EXPECT_FALSE(AccountDataExtend::Load("save"));
    EXPECT_TRUE(told);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "There is no backup"));
    ASSERT_TRUE(AccountDataExtend::LastCorruptSave);

    // A second corrupt file in the same second does not overwrite the first one moved aside.
    WriteFile(savePath(), "more garbage");
    // Now both copies are bad. Only save.dat is moved aside; the backup keeps its name and its
    // bytes, as the last check shows.
    WriteFile(savePath() + ".bak", "bad backup");
    EXPECT_FALSE(AccountDataExtend::Load("save"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "does not decode either"));
    // The clock has not moved, so both files would get the same time stamp. Two entries prove that
    // the second name was made different.
    EXPECT_EQ(CorruptFiles().size(), 2u);
    EXPECT_EQ(ReadFile(savePath() + ".bak"), "bad backup");
}

// A sync tool or a slip may take the file: the backup is still the player's progress, and the
// player is told where it came from.
TEST_F(AccountDataExtendTest, AMissingSaveWithABackupLoadsTheBackupAndSaysSo) {
    ASSERT_TRUE(store().Save(WithMerits(4), "save"));
    // Leaves only the .bak, which is a separate path from a corrupt save: nothing is moved aside
    // and LastCorruptSave stays unset.
    fs::rename(savePath(), savePath() + ".bak");
    const auto loaded = AccountDataExtend::Load("save");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Merits(*loaded), 4);
    EXPECT_FALSE(AccountDataExtend::LastCorruptSave) << "nothing was corrupt";
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "is missing but its backup is there"));
    // Comparing the whole list means the player gets exactly one notice, with no repeats.
    EXPECT_EQ(notices, std::vector<std::string>{"Notice.SaveFromBackup"});
}

}  // namespace
