#include <gtest/gtest.h>

#include "engine/services/CloudKeyValueStore.h"
#include "tests/engine/services/CloudFixture.h"

namespace kwtest {
namespace {

// Two machines of one player share the cloud folder; each keeps its own local copy.
class CloudKeyValueStoreTest : public CloudFixture {
protected:
    void SetUp() override {
        CloudFixture::SetUp();
        StartCloud(false);
    }

    struct Machine {
        std::unique_ptr<kw::CloudKeyValueStore> store;
        std::vector<bool> completions;
        std::vector<kw::SavedDataChange> changes;
    };
    Machine Make(const std::string& name, std::shared_ptr<kw::CloudStore> cloud = nullptr) {
        if (!cloud) cloud = m_store;
        Machine m;
        m.store = std::make_unique<kw::CloudKeyValueStore>([cloud] { return cloud; },
                                                           dataDir() + "/" + name + "/cloud-keyvalue.json");
        return m;
    }
    void Sync(Machine& m) {
        m.store->SynchronizeComplete.Add([&m](bool ok) { m.completions.push_back(ok); });
        m.store->SavedDataChanged.Add([&m](const kw::SavedDataChange& c) { m.changes.push_back(c); });
        m.store->Synchronize();
        Settle();
        // Handlers added per call: drop them by making the events anew.
        m.store->SynchronizeComplete = {};
        m.store->SavedDataChanged = {};
    }
};

TEST_F(CloudKeyValueStoreTest, ADocumentAnotherMachineWroteRaisesTheExternalChange) {
    Machine a = Make("a"), b = Make("b");
    a.store->SetString("orvane_cloudsave", "first");
    Sync(a);
    EXPECT_EQ(a.completions, std::vector<bool>{true});
    EXPECT_TRUE(a.changes.empty()) << "the cloud was empty: nothing changed externally";

    Sync(b);
    EXPECT_EQ(b.completions, std::vector<bool>{true});
    ASSERT_EQ(b.changes.size(), 1u);
    EXPECT_EQ(b.changes[0].reason, kw::SavedDataChangeReason::InitialSyncChange);
    EXPECT_EQ(b.changes[0].changedKeys, std::vector<std::string>{"orvane_cloudsave"});
    EXPECT_EQ(b.store->GetString("orvane_cloudsave"), "first");

    // Our own write is not an external change; another machine's next one is.
    b.store->SetString("orvane_cloudsave", "second");
    Sync(b);
    EXPECT_TRUE(b.changes.size() == 1u);
    Sync(b);
    EXPECT_TRUE(b.changes.size() == 1u) << "nothing changed since the last synchronisation";
    Sync(a);
    ASSERT_EQ(a.changes.size(), 1u);
    EXPECT_EQ(a.changes[0].reason, kw::SavedDataChangeReason::ServerChange);
    EXPECT_EQ(a.store->GetString("orvane_cloudsave"), "second");

    // The local copy survives a restart: a new store on the same file knows what it saw.
    Machine again = Make("a");
    EXPECT_EQ(again.store->GetString("orvane_cloudsave"), "second");
    Sync(again);
    EXPECT_TRUE(again.changes.empty());
    EXPECT_EQ(again.completions, std::vector<bool>{true});
    EXPECT_STREQ(kw::SavedDataChangeReasonName(kw::SavedDataChangeReason::ServerChange), "ServerChange");
}

TEST_F(CloudKeyValueStoreTest, AnotherAccountQuotaAndNoLocation) {
    Machine a = Make("a");
    a.store->SetString("k", "v");
    Sync(a);

    // The same local copy meets another player's cloud.
    const std::string otherDir = MakeTempDir("cloud-other");
    kw::CloudLocation other;
    other.kind = kw::CloudLocation::Kind::Folder;
    other.folder = otherDir;
    std::shared_ptr<kw::CloudStore> otherStore(kw::CloudStore::For(other));
    ASSERT_FALSE(otherStore->Put(kw::CloudKeyValueStore::DocumentPath, R"({"keys":{"k":"theirs"}})"));
    Machine moved = Make("a", otherStore);
    int userChanged = 0;
    moved.store->CloudUserChanged.Add([&] { ++userChanged; });
    Sync(moved);
    EXPECT_EQ(userChanged, 1);
    ASSERT_EQ(moved.changes.size(), 1u);
    EXPECT_EQ(moved.changes[0].reason, kw::SavedDataChangeReason::AccountChange);

    // A document over the quota is not written and the synchronisation fails.
    a = Make("a");
    a.store->SetString("big", std::string(kw::CloudKeyValueStore::QuotaBytes + 10, 'x'));
    Sync(a);
    EXPECT_EQ(a.completions, std::vector<bool>{false});
    ASSERT_EQ(a.changes.size(), 1u);
    EXPECT_EQ(a.changes[0].reason, kw::SavedDataChangeReason::QuotaViolationChange);
    std::string doc;
    ASSERT_FALSE(m_store->Get(kw::CloudKeyValueStore::DocumentPath, doc));
    EXPECT_EQ(doc.find("xxxx"), std::string::npos);

    Machine none = Make("n", nullptr);
    none.store = std::make_unique<kw::CloudKeyValueStore>([] { return std::shared_ptr<kw::CloudStore>(); },
                                                          dataDir() + "/n/kv.json");
    Sync(none);
    EXPECT_EQ(none.completions, std::vector<bool>{false});
    std::filesystem::remove_all(otherDir);
}

// A store replaced (or a service torn down) while its synchronisation runs: the late answer
// finds no one and does nothing.
TEST_F(CloudKeyValueStoreTest, AnAnswerAfterTheStoreIsGoneIsDropped) {
    int completions = 0;
    {
        Machine a = Make("a");
        a.store->SynchronizeComplete.Add([&](bool) { ++completions; });
        a.store->SetString("k", "v");
        a.store->Synchronize();
    }
    Settle();
    EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace kwtest
