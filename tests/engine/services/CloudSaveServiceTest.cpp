#include <gtest/gtest.h>

#include <thread>

#include "engine/services/CloudSaveService.h"
#include "engine/services/Leaderboard.h"
#include "tests/engine/services/CloudFixture.h"

namespace kwtest {
namespace {

// The record service on a folder and on WebDAV: the same behaviour is asked of both.
class CloudSaveServiceTest : public CloudFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        StartCloud(GetParam());
        m_service = kw::CloudSaveService::OnStore(m_store);
    }

    kw::CloudSaveRecord Uploaded(const std::string& content, int64_t modifiedAt) {
        const std::string file = dataDir() + "/upload-" + std::to_string(modifiedAt) + ".dat";
        WriteFile(file, content);
        kw::CloudSaveRecord record =
            kw::CloudSaveService::Create("tarvok", "skelvin:tarvok", modifiedAt, 3, 4, file);
        kw::CloudError error;
        m_service->Upload(record, [&](const kw::CloudError& e, const kw::CloudSaveRecord& r) {
            error = e;
            record = r;
        });
        Settle();
        EXPECT_FALSE(error) << error.message;
        return record;
    }
    std::vector<kw::CloudSaveRecord> Listed() {
        std::vector<kw::CloudSaveRecord> records;
        const kw::CloudError e = m_service->ListNow(records);
        EXPECT_FALSE(e) << e.message;
        return records;
    }

    std::unique_ptr<kw::CloudSaveService> m_service;
};

TEST_P(CloudSaveServiceTest, UploadListDownloadAndDeleteARecord) {
    const std::string content = std::string(5000, 'Q') + "tail";
    const kw::CloudSaveRecord up = Uploaded(content, 1700000000123);
    EXPECT_FALSE(up.objectId.empty());
    EXPECT_EQ(up.fileSize, static_cast<int64_t>(content.size()));

    bool answered = false;
    std::thread::id answeredOn;
    std::vector<kw::CloudSaveRecord> records;
    m_service->List([&](const kw::CloudError& e, const std::vector<kw::CloudSaveRecord>& r) {
        EXPECT_FALSE(e) << e.message;
        answered = true;
        answeredOn = std::this_thread::get_id();
        records = r;
    });
    EXPECT_FALSE(answered) << "the answer must come on a later frame";
    Settle();
    ASSERT_TRUE(answered);
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    ASSERT_EQ(records.size(), 1u);
    const kw::CloudSaveRecord& r = records[0];
    EXPECT_EQ(r.objectId, up.objectId);
    EXPECT_EQ(r.name, "tarvok");
    EXPECT_EQ(r.summary, "skelvin:tarvok");
    EXPECT_EQ(r.modifiedAt, 1700000000123);
    EXPECT_EQ(r.playedTime, 3);
    EXPECT_EQ(r.progressValue, 4);
    EXPECT_EQ(r.fileUrl, up.fileUrl);
    EXPECT_EQ(r.fileUrl.rfind(GetParam() ? "http://127.0.0.1:" : "file:///", 0), 0u) << r.fileUrl;

    const std::string local = dataDir() + "/saves/Saves/cloud.dat";
    kw::CloudError downloaded{kw::CloudError::Server, "not answered"};
    m_service->Download(r, local, [&](const kw::CloudError& e) { downloaded = e; });
    Settle();
    EXPECT_FALSE(downloaded) << downloaded.message;
    EXPECT_EQ(ReadFile(local), content);

    kw::CloudError deleted{kw::CloudError::Server, "not answered"};
    m_service->Delete(r, [&](const kw::CloudError& e) { deleted = e; });
    Settle();
    EXPECT_FALSE(deleted) << deleted.message;
    EXPECT_TRUE(Listed().empty());
    // A record deleted twice is no failure; downloading it is a clear NotFound.
    EXPECT_FALSE(m_service->DeleteNow(r));
    EXPECT_EQ(m_service->DownloadNow(r, local).code, kw::CloudError::NotFound);
}

TEST_P(CloudSaveServiceTest, ListsNewestFirst) {
    Uploaded("older", 1000);
    Uploaded("newer", 2000);
    const auto records = Listed();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].modifiedAt, 2000);
    EXPECT_EQ(records[1].modifiedAt, 1000);
}

TEST_P(CloudSaveServiceTest, ACutUploadLeavesTheEarlierRecordWhole) {
    const std::string earlier = std::string(3000, 'E');
    const kw::CloudSaveRecord first = Uploaded(earlier, 1000);

    // The game file of the second upload breaks off half way; then, in another try, the
    // record's fields do (the game file went through whole).
    for (long long cutAt : {2000LL, 20LL}) {
        const std::string file = dataDir() + "/second.dat";
        WriteFile(file, std::string(4000, 'N'));
        kw::CloudSaveRecord second = kw::CloudSaveService::Create("tarvok", "skelvin:tarvok", 2000, 0, 0, file);
        if (cutAt == 2000) {
            m_store->CutNextPutAfter(cutAt);
        } else {
            // Let the game file through, cut the fields document that follows it.
            struct CutSecond : kw::CloudStore {
                std::shared_ptr<kw::CloudStore> inner;
                int puts = 0;
                kw::CloudError Get(const std::string& p, std::string& b) override { return inner->Get(p, b); }
                kw::CloudError Put(const std::string& p, const std::string& b) override {
                    if (++puts == 2) inner->CutNextPutAfter(20);
                    return inner->Put(p, b);
                }
                kw::CloudError Remove(const std::string& p) override { return inner->Remove(p); }
                kw::CloudError List(const std::string& f, std::vector<std::string>& n) override { return inner->List(f, n); }
                std::string UrlOf(const std::string& p) const override { return inner->UrlOf(p); }
                std::string Display() const override { return inner->Display(); }
            };
            auto cut = std::make_shared<CutSecond>();
            cut->inner = m_store;
            const kw::CloudError e = kw::CloudSaveService::OnStore(cut)->UploadNow(second);
            EXPECT_EQ(e.code, kw::CloudError::Network) << e.message;
            continue;
        }
        const kw::CloudError e = m_service->UploadNow(second);
        EXPECT_EQ(e.code, kw::CloudError::Network) << e.message;
        EXPECT_TRUE(second.objectId.empty());
    }

    const auto records = Listed();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].objectId, first.objectId);
    const std::string local = dataDir() + "/back.dat";
    ASSERT_FALSE(m_service->DownloadNow(records[0], local));
    EXPECT_EQ(ReadFile(local), earlier);
}

TEST_P(CloudSaveServiceTest, StoreFilesReplaceAtomicallyAndSkipTemporaryNames) {
    ASSERT_FALSE(m_store->Put("a/b/doc.json", "one"));
    ASSERT_FALSE(m_store->Put("a/b/doc.json", "two"));
    m_store->CutNextPutAfter(1);
    EXPECT_TRUE(m_store->Put("a/b/doc.json", "three, cut"));
    std::string bytes;
    ASSERT_FALSE(m_store->Get("a/b/doc.json", bytes));
    EXPECT_EQ(bytes, "two");
    std::vector<std::string> names;
    ASSERT_FALSE(m_store->List("a/b", names));
    EXPECT_EQ(names, std::vector<std::string>{"doc.json"});
    EXPECT_FALSE(m_store->List("nowhere", names));
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(m_store->Get("a/missing.json", bytes).code, kw::CloudError::NotFound);
    EXPECT_FALSE(m_store->Remove("a/missing.json"));
    // Paths that would leave the location are refused.
    EXPECT_TRUE(m_store->Put("../escape.json", "x"));
    EXPECT_FALSE(std::filesystem::exists(m_cloudDir + "/escape.json"));
}

TEST_P(CloudSaveServiceTest, NoLocationAnswersNotConfigured) {
    auto none = kw::CloudSaveService::OnStore(nullptr);
    kw::CloudError error;
    none->List([&](const kw::CloudError& e, const std::vector<kw::CloudSaveRecord>&) { error = e; });
    Settle();
    EXPECT_EQ(error.code, kw::CloudError::NotConfigured);
    EXPECT_NE(error.message.find("--cloud"), std::string::npos);
}

// Documents another program damaged: a record's fields of the wrong kinds, a leaderboard whose
// entries are not objects. Nothing throws; the record is still listed, so it can be removed.
TEST_P(CloudSaveServiceTest, DamagedCloudDocumentsAreReadSafely) {
    ASSERT_FALSE(m_store->Put("records/abc123.json", R"({"name": 5, "modifiedAt": "soon", "fileSize": []})"));
    ASSERT_FALSE(m_store->Put("records/def456.json", "not json at all"));
    ASSERT_FALSE(m_store->Put("records/bad..id.json", "{}"));
    auto records = Listed();
    ASSERT_EQ(records.size(), 2u);
    for (const auto& r : records) {
        EXPECT_EQ(r.name, "");
        EXPECT_EQ(r.modifiedAt, 0);
        EXPECT_FALSE(m_service->DeleteNow(r));
    }
    EXPECT_TRUE(Listed().empty());

    ASSERT_FALSE(m_store->Put(kw::Leaderboard::DocumentPath("Endless"), R"({"scores": {"p1": 7, "p2": {"score": "x"}}})"));
    kw::Leaderboard board("Endless", m_store);
    std::vector<kw::LeaderboardScore> scores;
    EXPECT_FALSE(board.LoadScoresNow(scores));
    EXPECT_EQ(scores.size(), 1u);
    EXPECT_FALSE(board.SubmitNow({"p1", "Ann", 12, 0}));
    ASSERT_FALSE(board.LoadScoresNow(scores));
    ASSERT_FALSE(scores.empty());
    EXPECT_EQ(scores[0].playerId, "p1");
    EXPECT_EQ(scores[0].value, 12);
}

INSTANTIATE_TEST_SUITE_P(Locations, CloudSaveServiceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WebDav" : "Folder"; });

}  // namespace
}  // namespace kwtest
