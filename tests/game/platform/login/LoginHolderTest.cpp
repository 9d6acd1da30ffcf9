/*
 * Tests how the login holder writes the account to the save file and how it answers its cloud
 * calls. SetUp puts a GameBase and a LoginHolder on one object and links them, so a test sets an
 * account on the root, calls Save and reads the file back. The fixture's clock supplies the save
 * time, so the expected stamps can be worked out exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/core/GameBase.h"
#include "src/platform/login/LoginHolder.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace {
using kindwater::AccountDataExtend;
using kindwater::GameBase;
using kindwater::LoginHolder;

class LoginHolderTest : public kwtest::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        auto* go = kw::GameObject::Create("GameBase");
        root = go->AddComponent<GameBase>();
        holder = go->AddComponent<LoginHolder>();
        root->LoginHolder = holder;
    }
    // ASSERT cannot be used in a function that returns a value, so a failed load or decode is
    // recorded and falls through to an empty account.
    RpcData::Account SavedAccount() {
        kindwater::GameDataManager::Bytes bytes;
        EXPECT_EQ(store().LoadFile(savePath(), bytes), kindwater::GameDataManager::FileState::Decoded);
        auto a = AccountDataExtend::Decode(bytes);
        return a ? *a : RpcData::Account();
    }
    GameBase* root = nullptr;
    LoginHolder* holder = nullptr;
};

TEST_F(LoginHolderTest, EachSaveRewritesTheFileWithAFreshSaveTime) {
    root->Account = AccountDataExtend::MakeAccount();
    for (int second = 3; second <= 5; ++second) {
        now.second = second;
        holder->Save();
        // The clock reads 7:15:03.250, then 04.250, then 05.250. The stamps lie 1000 ms apart, and
        // a save that kept the first one would fail on the second pass.
        const auto expected = kw::DateTime{2024, 3, 10, 7, 15, second, 250}.ToEpochMilliseconds();
        EXPECT_EQ(root->Account->savetime(), expected);
        EXPECT_EQ(SavedAccount().savetime(), expected);
        EXPECT_EQ(SavedAccount().resources().at(1), 20000);
    }
}

TEST_F(LoginHolderTest, TwoSavesWithinOneMillisecondWriteTheSameSaveTime) {
    root->Account = AccountDataExtend::MakeAccount();
    holder->Save();
    // The clock stands still between the saves, so equal bytes also show that nothing else in the
    // file varies from save to save.
    const std::string first = ReadFile(savePath());
    holder->Save();
    EXPECT_EQ(ReadFile(savePath()), first);
}

TEST_F(LoginHolderTest, WithoutAnAccountNothingIsWritten) {
    holder->Save();
    EXPECT_FALSE(std::filesystem::exists(savePath()));
}

TEST_F(LoginHolderTest, TheBaseAdapterAnswersNoToItsCloudCallsAndNamesThePlayerByTheTerm) {
    kw::Localization::LoadFromText("Term\tzh-CN\ten\nNickName\t无名\tNameless\n");
    kw::Localization::SetLanguage("en");
    EXPECT_EQ(holder->PlayerName(), "Nameless");
    // Each caller hears an answer, and it is no: the base keeps no cloud copy.
    std::vector<std::pair<std::string, bool>> answers;
    holder->SaveCloud(true, [&](bool ok) { answers.emplace_back("save", ok); return true; });
    holder->LoadCloud(true, [&](bool ok) { answers.emplace_back("load", ok); return true; });
    holder->Login([&](bool ok) { answers.emplace_back("login", ok); return true; });
    // Compared straight after the calls with no frame run, so every callback must have answered
    // once, in order, before its call returned.
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{"save", false}, {"load", false}, {"login", false}}));
}

}  // namespace
