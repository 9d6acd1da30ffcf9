#include <gtest/gtest.h>

#include <csignal>
#include <google/protobuf/util/json_util.h>
#include <google/protobuf/util/message_differencer.h>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/game/save/FaultyFileCalls.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace {
namespace fs = std::filesystem;
using kindwater::AccountDataExtend;
using kindwater::DurableFile;
using kindwater::GameDataManager;

class GameDataManagerTest : public kwtest::SaveStoreTest {};

TEST_F(GameDataManagerTest, PathsLieUnderTheDataDirectory) {
    EXPECT_EQ(GameDataManager::GetDataPath(), dataDir() + "/saves");
    EXPECT_TRUE(fs::is_directory(dataDir() + "/saves"));
    EXPECT_EQ(GameDataManager::FilePath(), dataDir() + "/saves/Saves/save.dat");
    EXPECT_EQ(GameDataManager::FileCloudLocalPath(), dataDir() + "/saves/Saves/cloud.dat");
    EXPECT_EQ(GameDataManager::SaveFilePath("slot2"), dataDir() + "/saves/Saves/slot2.dat");
}

TEST_F(GameDataManagerTest, FirstRunLoadFindsNothingThenSaveCreatesTheFile) {
    EXPECT_FALSE(AccountDataExtend::Load("save"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "数据为空:save"));
    EXPECT_TRUE(fs::is_directory(dataDir() + "/saves"));
    EXPECT_FALSE(fs::exists(savesDir()));

    ASSERT_TRUE(store().Save(WithMerits(5), "save"));
    EXPECT_EQ(MeritsInFile(savePath()), 5);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
}

TEST_F(GameDataManagerTest, DataToStringIsTheFileContentAndLoadByStrGivesTheRecordBack) {
    auto account = AccountDataExtend::MakeAccount();
    (*account->mutable_buffs())["b1"] = 30;
    auto* carp = account->add_items();
    carp->set_id("carp");
    carp->set_num(2);
    ASSERT_TRUE(store().Save(*account, "save"));
    const std::string text = store().DataToString(*account);
    EXPECT_EQ(ReadFile(savePath()), text);

    const auto back = AccountDataExtend::LoadByStr(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*back, *account));
    EXPECT_FALSE(AccountDataExtend::LoadByStr("not a save"));
}

TEST_F(GameDataManagerTest, DeleteRemovesAnExistingSaveOnly) {
    store().Delete("save");
    EXPECT_EQ(log().Count(kw::LogLevel::Info, "成功删除存档"), 0);
    ASSERT_TRUE(store().Save(WithMerits(1), "save"));
    store().Delete("save");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "成功删除存档save"));
    EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(GameDataManagerTest, ByteCutLeavesOutEveryCutByte) {
    struct Case {
        GameDataManager::Bytes in;
        uint8_t cut;
        GameDataManager::Bytes out;
    };
    const Case cases[] = {
        {{1, 0, 2, 0}, 0, {1, 2}},
        {{1, 0, 2, 0}, 5, {1, 0, 2, 0}},
        {{}, 0, {}},
        {{7, 7, 7}, 7, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GameDataManager::ByteCut(c.in, c.cut), c.out);
}

TEST_F(GameDataManagerTest, ACrashBeforeTheRenameLeavesTheOldSave) {
    ASSERT_TRUE(store().Save(WithMerits(1), "save"));
    kwtest::FaultyFileCalls dies;
    dies.step = kwtest::FaultyFileCalls::Step::DieBeforeRename;
    DurableFile::SetCalls(&dies);
    EXPECT_FALSE(store().Save(WithMerits(2), "save"));
    EXPECT_EQ(MeritsInFile(savePath()), 1);
    EXPECT_TRUE(fs::exists(savePath() + ".tmp"));  // what the dead process left behind

    // The next run loads the old save and writes over the leftover.
    DurableFile::SetCalls(nullptr);
    GameDataManager::ResetInstance();
    const auto loaded = AccountDataExtend::Load("save");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Merits(*loaded), 1);
    ASSERT_TRUE(store().Save(WithMerits(3), "save"));
    EXPECT_EQ(MeritsInFile(savePath()), 3);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
}

TEST_F(GameDataManagerTest, FirstSaveOfARunKeepsTheSaveThatLoadedAsBackup) {
    ASSERT_TRUE(store().Save(WithMerits(10), "save"));
    EXPECT_FALSE(fs::exists(savePath() + ".bak")) << "a save that did not load at start-up is not kept";

    GameDataManager::ResetInstance();  // a new run
    ASSERT_TRUE(AccountDataExtend::Load("save"));
    ASSERT_TRUE(store().Save(WithMerits(11), "save"));
    EXPECT_EQ(MeritsInFile(savePath() + ".bak"), 10);
    EXPECT_EQ(MeritsInFile(savePath()), 11);
    ASSERT_TRUE(store().Save(WithMerits(12), "save"));
    EXPECT_EQ(MeritsInFile(savePath() + ".bak"), 10) << "only the first save of a run replaces the backup";
    EXPECT_EQ(MeritsInFile(savePath()), 12);
}

// The file each save replaces is let go of off the caller's thread; none may stay open, or a
// game saving every second runs out of file descriptors within the hour.
TEST_F(GameDataManagerTest, ReplacedSavesAreAllClosed) {
    const auto openFiles = [] {
        int n = 0;
        for (const auto& entry : fs::directory_iterator("/proc/self/fd")) n += entry.is_symlink() ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(store().Save(WithMerits(0), "save"));
    const int before = openFiles();
    for (int tick = 1; tick <= 200; ++tick) ASSERT_TRUE(store().Save(WithMerits(tick), "save"));
    EXPECT_EQ(MeritsInFile(savePath()), 200);
    int after = openFiles();
    for (int wait = 0; wait < 200 && after > before; ++wait) {
        ::usleep(10000);
        after = openFiles();
    }
    EXPECT_LE(after, before);
}

// A child process saves as fast as it can and is killed with SIGKILL at a random moment; every
// file it leaves behind must decode. A plain truncate-and-write fails this within a few rounds.
// Paced syncs (fast play) change nothing here: the rename alone keeps the file whole.
TEST_F(GameDataManagerTest, SaveKilledAtRandomMomentsAlwaysLeavesADecodableFile) {
    ASSERT_TRUE(store().Save(WithMerits(0), "save"));
    std::mt19937 rng(20240310);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int64_t lastSeen = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto account = WithMerits(lastSeen);
            // Big enough that a write is not a single page.
            for (int i = 0; i < 200; ++i) (*account.mutable_buffs())["buff" + std::to_string(i)] = i;
            // Every other round saves as fast play does, its syncs paced: still whole when killed.
            if (round % 2 == 1) store().PaceSyncs(3600);
            for (int64_t n = lastSeen + 1;; ++n) {
                (*account.mutable_resources())[2] = n;
                store().Save(account, "save");
            }
        }
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const int64_t merits = MeritsInFile(savePath());
        ASSERT_GE(merits, lastSeen) << "round " << round << ": the save left behind does not decode";
        lastSeen = merits;
    }
}

}  // namespace

namespace {
// A save written by an earlier build (kindwater-tool save encode account.json): every later
// build must still read it, or players lose their progress on update.
TEST_F(GameDataManagerTest, ReadsASaveWrittenByAnEarlierBuild) {
    const std::string dir = std::string(KINDWATER_FIXTURES_DIR) + "/save";
    fs::create_directories(savesDir());
    fs::copy_file(dir + "/save.dat", savePath());
    now = {2024, 3, 10, 20, 0, 0, 0};  // the same day as adsDate: the counters stay
    const auto loaded = AccountDataExtend::Load("save");
    ASSERT_TRUE(loaded);

    RpcData::Account expected;
    ASSERT_TRUE(google::protobuf::util::JsonStringToMessage(ReadFile(dir + "/account.json"), &expected).ok());
    EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(*loaded, expected));
    EXPECT_EQ(loaded->uid(), UINT64_MAX);
    EXPECT_EQ(loaded->items(0).uid(), -7);
}
}  // namespace
