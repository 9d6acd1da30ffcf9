#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "src/save/AccountCodec.h"
#include "tests/game/save/FaultyFileCalls.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace {
namespace fs = std::filesystem;
using kindwater::AccountDataExtend;
using kindwater::DurableFile;
using kindwater::GameDataManager;
using Step = kwtest::FaultyFileCalls::Step;

class SaveFaultTest : public kwtest::SaveStoreTest {
protected:
    // A run that loaded a good save (merits 1) at start-up, so its first save owes a backup.
    void StartRunWithGoodSave() {
        ASSERT_TRUE(store().Save(WithMerits(1), "save"));
        GameDataManager::ResetInstance();
        ASSERT_TRUE(AccountDataExtend::Load("save"));
    }
};

// Each step of the durable write fails in turn, with a disk error and with a full disk: the
// save before it stays readable, the player is told once, the reason is logged, and the next
// save that can be written succeeds and makes the backup.
TEST_F(SaveFaultTest, AnyStepOfTheWriteFailingKeepsTheLastSaveAndIsReported) {
    struct Case {
        Step step;
        const char* name;
        bool renamed;  // the failure comes after the new file took the old one's place
    };
    const Case cases[] = {
        {Step::Open, "open", false},          {Step::Write, "write", false},
        {Step::ShortWrite, "write", false},   {Step::Sync, "sync", false},
        {Step::Close, "close", false},        {Step::Rename, "rename", false},
        {Step::OpenDirectory, "open directory", true}, {Step::SyncDirectory, "sync directory", true},
    };
    for (const Case& c : cases) {
        for (int error : {EIO, ENOSPC}) {
            SCOPED_TRACE(std::string(c.name) + " fails with " + std::strerror(error));
            fs::remove_all(savesDir());
            notices.clear();
            StartRunWithGoodSave();

            kwtest::FaultyFileCalls faults;
            faults.step = c.step;
            faults.error = error;
            DurableFile::SetCalls(&faults);
            EXPECT_FALSE(store().Save(WithMerits(2), "save"));
            EXPECT_FALSE(store().Save(WithMerits(3), "save")) << "still failing";
            DurableFile::SetCalls(nullptr);

            EXPECT_EQ(MeritsInFile(savePath()), c.renamed ? 3 : 1) << "the save on disk is whole";
            EXPECT_FALSE(fs::exists(savePath() + ".tmp"));
            EXPECT_EQ(notices, std::vector<std::string>{"Notice.SaveFailed"}) << "told once per failure streak";
            EXPECT_TRUE(log().Contains(kw::LogLevel::Error, std::string(c.name) + " "));
            EXPECT_TRUE(log().Contains(kw::LogLevel::Error, std::strerror(error)));
            EXPECT_TRUE(store().SaveFailing("save"));
            EXPECT_NE(store().SaveProblem("save").find("the last good save is " + savePath()), std::string::npos)
                << store().SaveProblem("save");

            ASSERT_TRUE(store().Save(WithMerits(4), "save"));
            EXPECT_EQ(MeritsInFile(savePath()), 4);
            EXPECT_EQ(MeritsInFile(savePath() + ".bak"), 1) << "the backup is the save that loaded";
            EXPECT_EQ(notices.back(), "Notice.SaveResumed");
            EXPECT_FALSE(store().SaveFailing("save"));
            EXPECT_EQ(store().SaveProblem("save"), "");
            log().Clear();
        }
    }
}

// The notice comes again after each recovery and new failure, never once a second.
TEST_F(SaveFaultTest, EachFailureStreakIsToldOnceAndTheFirstGoodSaveMakesTheBackup) {
    StartRunWithGoodSave();
    kwtest::FaultyFileCalls full;
    full.step = Step::Open;
    full.error = ENOSPC;
    DurableFile::SetCalls(&full);
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(store().Save(WithMerits(2), "save"));
    EXPECT_FALSE(fs::exists(savePath() + ".bak")) << "a failed first save does not use up the backup";
    EXPECT_EQ(log().Count(kw::LogLevel::Error, "Cannot save save"), 1);

    DurableFile::SetCalls(nullptr);
    ASSERT_TRUE(store().Save(WithMerits(3), "save"));
    EXPECT_EQ(MeritsInFile(savePath() + ".bak"), 1);
    DurableFile::SetCalls(&full);
    EXPECT_FALSE(store().Save(WithMerits(4), "save"));
    DurableFile::SetCalls(nullptr);
    ASSERT_TRUE(store().Save(WithMerits(5), "save"));
    EXPECT_EQ(notices, (std::vector<std::string>{"Notice.SaveFailed", "Notice.SaveResumed", "Notice.SaveFailed",
                                                 "Notice.SaveResumed"}));
    EXPECT_EQ(MeritsInFile(savePath() + ".bak"), 1) << "only the first good save of a run writes the backup";
}

// A save syncs its data every time and the directory only where the rename must last: at the
// first save of a run and at the save on close (and again after a directory sync failed).
// Between them a crash brings back the previous save or the new one, each whole.
TEST_F(SaveFaultTest, TheDirectoryIsSyncedAtTheFirstSaveAndOnCloseOnly) {
    kwtest::FaultyFileCalls calls;
    DurableFile::SetCalls(&calls);
    for (int tick = 1; tick <= 5; ++tick) ASSERT_TRUE(store().Save(WithMerits(tick), "save"));
    EXPECT_EQ(calls.dataSyncs, 5);
    EXPECT_EQ(calls.directorySyncs, 1);

    store().SyncDirectoryAtNextSave("save");  // the save on close
    ASSERT_TRUE(store().Save(WithMerits(6), "save"));
    EXPECT_EQ(calls.directorySyncs, 2);

    calls.step = Step::SyncDirectory;
    store().SyncDirectoryAtNextSave("save");
    EXPECT_FALSE(store().Save(WithMerits(7), "save"));
    calls.step = Step::None;
    ASSERT_TRUE(store().Save(WithMerits(8), "save"));
    EXPECT_EQ(calls.directorySyncs, 4) << "a rename not yet made durable is synced at the next save";
    ASSERT_TRUE(store().Save(WithMerits(9), "save"));
    EXPECT_EQ(calls.directorySyncs, 4);
    EXPECT_EQ(MeritsInFile(savePath()), 9);
}

// Fast play paces its syncs: every record is still written in order and swapped in whole, but
// only the first save, the first after the pace has passed and the save on close reach the disk.
TEST_F(SaveFaultTest, PacedSavesWriteEveryRecordButSyncOnlyAtThePace) {
    kwtest::FaultyFileCalls calls;
    DurableFile::SetCalls(&calls);
    store().PaceSyncs(3600);  // no second sync falls inside the test by the clock
    for (int tick = 1; tick <= 5; ++tick) {
        ASSERT_TRUE(store().Save(WithMerits(tick), "save"));
        EXPECT_EQ(MeritsInFile(savePath()), tick) << "every record is on the file, in order";
        if (tick > 1) {
            EXPECT_EQ(MeritsInFile(savePath() + ".tmp"), tick - 1) << "the spare is the record before, whole";
        }
    }
    EXPECT_EQ(calls.dataSyncs, 1);
    EXPECT_EQ(calls.directorySyncs, 1);
    EXPECT_EQ(calls.exchanges, 4);

    store().SyncDirectoryAtNextSave("save");  // the save on close
    ASSERT_TRUE(store().Save(WithMerits(6), "save"));
    EXPECT_EQ(calls.dataSyncs, 2);
    EXPECT_EQ(calls.directorySyncs, 2);
    EXPECT_FALSE(fs::exists(savePath() + ".tmp")) << "a synced save leaves no spare behind";

    store().PaceSyncs(1e-9);  // the pace has passed before each save: each syncs its data again
    ASSERT_TRUE(store().Save(WithMerits(7), "save"));
    ASSERT_TRUE(store().Save(WithMerits(8), "save"));
    EXPECT_EQ(calls.dataSyncs, 4);
    EXPECT_EQ(calls.exchanges, 4);
    EXPECT_EQ(MeritsInFile(savePath()), 8);
}

// A paced save that fails at any step leaves the save before it in place, whole, and is told
// like any failed save; a spare that is another name of the save is never written over.
TEST_F(SaveFaultTest, APacedSaveThatFailsKeepsTheLastSave) {
    for (Step step : {Step::Open, Step::Write, Step::ShortWrite, Step::Truncate, Step::Close, Step::Rename}) {
        SCOPED_TRACE(static_cast<int>(step));
        fs::remove_all(savesDir());
        GameDataManager::ResetInstance();
        notices.clear();
        store().PaceSyncs(3600);
        ASSERT_TRUE(store().Save(WithMerits(1), "save"));
        ASSERT_TRUE(store().Save(WithMerits(2), "save"));
        kwtest::FaultyFileCalls faults;
        faults.step = step;
        DurableFile::SetCalls(&faults);
        EXPECT_FALSE(store().Save(WithMerits(3), "save"));
        DurableFile::SetCalls(nullptr);
        EXPECT_EQ(MeritsInFile(savePath()), 2);
        EXPECT_EQ(notices, std::vector<std::string>{"Notice.SaveFailed"});
        ASSERT_TRUE(store().Save(WithMerits(4), "save"));
        EXPECT_EQ(MeritsInFile(savePath()), 4);
    }

    DurableFile::SetCalls(nullptr);
    fs::remove(savePath() + ".tmp");
    fs::create_hard_link(savePath(), savePath() + ".tmp");
    ASSERT_TRUE(store().Save(WithMerits(5), "save"));
    EXPECT_EQ(MeritsInFile(savePath()), 5);
    EXPECT_EQ(MeritsInFile(savePath() + ".tmp"), 4) << "the save was not written through its second name";
}

// A first run that never managed to save has nothing on disk to point at.
TEST_F(SaveFaultTest, AProblemWithNoSaveOnDiskSaysTheRunIsLost) {
    kwtest::FaultyFileCalls readOnly;
    readOnly.step = Step::Open;
    readOnly.error = EROFS;
    DurableFile::SetCalls(&readOnly);
    EXPECT_FALSE(store().Save(WithMerits(2), "save"));
    EXPECT_NE(store().SaveProblem("save").find("no save of this account was ever written"), std::string::npos);
    EXPECT_NE(store().SaveProblem("save").find("Read-only file system"), std::string::npos);
}

}  // namespace
