#include <gtest/gtest.h>

#include <filesystem>
#include <google/protobuf/util/message_differencer.h>

#include "src/save/AccountCodec.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace {
namespace fs = std::filesystem;
using google::protobuf::util::MessageDifferencer;
using kindwater::AccountCodec;
using kindwater::AccountDataExtend;
using kindwater::GameDataManager;
using Integrity = AccountCodec::Integrity;

std::span<const uint8_t> AsBytes(const std::string& s) { return GameDataManager::AsBytes(s); }

class IntegrityTest : public kwtest::SaveStoreTest {
protected:
    void RemoveMovedAside() {
        for (const auto& e : fs::directory_iterator(savesDir()))
            if (e.path().filename().string().starts_with("save.dat.corrupt-")) fs::remove(e.path());
    }
    bool SomethingMovedAside() const {
        for (const auto& e : fs::directory_iterator(savesDir()))
            if (e.path().filename().string().starts_with("save.dat.corrupt-")) return true;
        return false;
    }
};

// Any single byte of a save changed: it loads exactly as written, or it is refused, moved aside
// and the backup loads. Never a changed account (merits 0, no saveTime) that the next save
// would then copy over the backup.
TEST_F(IntegrityTest, EveryOneByteChangeOfASaveLoadsUnchangedOrFallsBackToTheBackup) {
    ASSERT_TRUE(store().Save(WithMerits(111), "save"));
    const std::string backup = ReadFile(savePath());
    ASSERT_TRUE(store().Save(TypicalAccount(), "save"));
    const std::string good = ReadFile(savePath());
    WriteFile(savePath() + ".bak", backup);
    const auto reference = AccountDataExtend::Load("save");
    ASSERT_TRUE(reference);

    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    int unchanged = 0, refused = 0;
    for (size_t i = 0; i < good.size(); ++i) {
        const size_t at = alphabet.find(good[i]);
        // A bit flipped, and the next letter of the alphabet (which always stays Base64).
        const char changes[] = {static_cast<char>(good[i] ^ 0x01),
                                at == std::string::npos ? '\0' : alphabet[(at + 1) % alphabet.size()]};
        for (char c : changes) {
            if (c == good[i]) continue;
            std::string damaged = good;
            damaged[i] = c;
            WriteFile(savePath(), damaged);
            GameDataManager::ResetInstance();
            const auto loaded = AccountDataExtend::Load("save");
            ASSERT_TRUE(loaded) << "byte " << i << ": neither the save nor its backup loaded";
            if (SomethingMovedAside()) {
                EXPECT_EQ(Merits(*loaded), 111) << "byte " << i << " refused, but the backup was not used";
                ++refused;
                RemoveMovedAside();
            } else {
                EXPECT_TRUE(MessageDifferencer::Equals(*loaded, *reference))
                    << "byte " << i << " changed to '" << c << "' was accepted with altered content";
                ++unchanged;
            }
            ASSERT_EQ(ReadFile(savePath() + ".bak"), backup) << "byte " << i << ": the backup was touched";
        }
    }
    std::printf("%zu bytes: %d changes refused, %d loaded unchanged\n", good.size(), refused, unchanged);
    EXPECT_GT(refused, 0);
}

// Below the cipher: any one byte of the record itself changed is caught by the check, or
// leaves the account as it was (a byte that only renames the check to a field the schema
// does not know, say).
TEST_F(IntegrityTest, EveryOneByteChangeOfTheRecordIsCaughtOrHarmless) {
    const RpcData::Account account = TypicalAccount();
    const std::string bytes = AccountCodec::Encode(account);
    ASSERT_EQ(AccountCodec::Decode(AsBytes(bytes)).integrity, Integrity::Valid);
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}}) {
            std::string damaged = bytes;
            damaged[i] = static_cast<char>(damaged[i] ^ mask);
            const auto decoded = AccountCodec::Decode(AsBytes(damaged));
            if (!decoded.account || decoded.integrity == Integrity::Wrong) continue;
            EXPECT_TRUE(MessageDifferencer::Equals(*decoded.account, account))
                << "byte " << i << " ^ " << int{mask} << " passed the check with altered content";
        }
    }
}

// The check is over the deterministic form: how the maps were filled, and the order the buffs
// go on the wire, change nothing of it.
TEST_F(IntegrityTest, TheCheckDependsOnTheRecordOnlyAndTheBuffsKeepTheGivenOrder) {
    RpcData::Account a = TypicalAccount(), b = TypicalAccount();
    b.mutable_buffs()->clear();
    b.mutable_resources()->clear();
    for (int i = 2; i >= 0; --i) (*b.mutable_buffs())["buff" + std::to_string(20 + i)] = 60 * (i + 1);
    (*b.mutable_resources())[2] = 928374;
    (*b.mutable_resources())[1] = 18345;
    EXPECT_EQ(AccountCodec::Digest(a), AccountCodec::Digest(b));

    const std::vector<std::string> order = {"buff22", "buff20", "gone", "buff21"};
    const auto decoded = AccountCodec::Decode(AsBytes(AccountCodec::Encode(a, order)));
    ASSERT_TRUE(decoded.account);
    EXPECT_EQ(decoded.integrity, Integrity::Valid);
    EXPECT_EQ(decoded.buffOrder, (std::vector<std::string>{"buff22", "buff20", "buff21"}));
    EXPECT_TRUE(decoded.account->integrity().empty()) << "the live account never carries a stale check";
    EXPECT_TRUE(MessageDifferencer::Equals(*decoded.account, a));

    // Ids the order leaves out follow by id.
    EXPECT_EQ(AccountCodec::Decode(AsBytes(AccountCodec::Encode(a, std::vector<std::string>{"buff21"}))).buffOrder,
              (std::vector<std::string>{"buff21", "buff20", "buff22"}));
}

// An older build's save has no check: it loads, and the first save of the run adds one. A save
// whose check is wrong is refused like one that does not decipher.
TEST_F(IntegrityTest, ASaveWithoutTheCheckLoadsAndOneWithAWrongCheckIsRefused) {
    const RpcData::Account account = TypicalAccount();
    ASSERT_TRUE(store().SaveBytes(AsBytes(AccountCodec::EncodeWithoutCheck(account)), "save"));
    GameDataManager::ResetInstance();
    auto loaded = AccountDataExtend::Load("save");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Merits(*loaded), Merits(account));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Info, "has no integrity check"));
    ASSERT_TRUE(store().Save(*loaded, "save"));
    GameDataManager::Bytes bytes;
    ASSERT_EQ(store().LoadFile(savePath(), bytes), GameDataManager::FileState::Decoded);
    EXPECT_EQ(AccountCodec::Decode(bytes).integrity, Integrity::Valid);
    ASSERT_EQ(store().LoadFile(savePath() + ".bak", bytes), GameDataManager::FileState::Decoded);
    EXPECT_EQ(AccountCodec::Decode(bytes).integrity, Integrity::Valid) << "the backup only holds a checked save";

    // The check of another record: the bytes decipher and parse, and are still refused.
    RpcData::Account forged = account;
    forged.set_integrity(AccountCodec::Digest(WithMerits(5)));
    std::string wire;
    ASSERT_TRUE(forged.SerializeToString(&wire));
    EXPECT_EQ(AccountCodec::Decode(AsBytes(wire)).integrity, Integrity::Wrong);
    EXPECT_FALSE(AccountDataExtend::Decode(AsBytes(wire)));
    EXPECT_FALSE(AccountDataExtend::LoadByStr(store().xs.Encrypt(AsBytes(wire))));
    ASSERT_TRUE(store().SaveBytes(AsBytes(wire), "save"));
    GameDataManager::ResetInstance();
    loaded = AccountDataExtend::Load("save");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "fails its integrity check"));
    EXPECT_EQ(notices.back(), "Notice.SaveRestored");
}

}  // namespace
