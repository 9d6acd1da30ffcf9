#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dunmoor/friend.pb.h"
#include "engine/core/Clock.h"
#include "engine/i18n/Localization.h"
#include "src/save/AccountDataExtend.h"
#include "src/save/DurableFile.h"
#include "src/save/GameDataManager.h"
#include "tests/support/EngineTest.h"

namespace kwtest {

// A fresh save store in the test's data directory, the default key and a clock that stands
// still at 2024-03-10 07:15:02.250 until a test moves it.
class SaveStoreTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::unsetenv("KINDWATER_SAVE_KEY");
        kindwater::GameDataManager::ResetInstance();
        kindwater::DurableFile::SetCalls(nullptr);
        kindwater::AccountDataExtend::OnCorruptSave = nullptr;
        kindwater::AccountDataExtend::LastCorruptSave.reset();
        kindwater::GameDataManager::OnSaveNotice = [this](const std::string& term) { notices.push_back(term); };
        kw::Localization::Reset();
        now = {2024, 3, 10, 7, 15, 2, 250};
        kw::Clock::SetSource([this] { return now; });
    }
    void TearDown() override {
        kindwater::DurableFile::SetCalls(nullptr);
        kindwater::AccountDataExtend::OnCorruptSave = nullptr;
        kindwater::GameDataManager::OnSaveNotice = nullptr;
        kindwater::GameDataManager::ResetInstance();
        kw::Localization::Reset();
        EngineTest::TearDown();
    }

    kindwater::GameDataManager& store() { return *kindwater::GameDataManager::Instance(); }
    std::string savesDir() const { return dataDir() + "/saves/Saves"; }
    std::string savePath() const { return savesDir() + "/save.dat"; }

    static std::string ReadFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void WriteFile(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // An account whose merits tell saves apart.
    static RpcData::Account WithMerits(int64_t merits) {
        RpcData::Account a;
        a.mutable_setting()->set_audio(0.5f);
        (*a.mutable_resources())[2] = merits;
        return a;
    }
    // An account some hours into play: settings, a bag of twelve stacks, live buffs, both
    // advert counters in use.
    static RpcData::Account TypicalAccount() {
        RpcData::Account a;
        auto* s = a.mutable_setting();
        s->set_audio(0.8f);
        s->set_music(0.6f);
        s->set_fps(true);
        s->set_language(RpcData::EN);
        a.set_savetime(kw::DateTime{2024, 3, 10, 7, 15, 0, 0}.ToEpochMilliseconds());
        a.set_uid(static_cast<uint64_t>(int64_t{-123456789}));
        (*a.mutable_resources())[1] = 18345;
        (*a.mutable_resources())[2] = 928374;
        for (int i = 0; i < 12; ++i) {
            auto* item = a.add_items();
            item->set_uid(-1000003 * i - 7);
            item->set_id("item" + std::to_string(100 + i));
            item->set_num(3 + i * 5);
        }
        (*a.mutable_ads())[0] = 2;
        (*a.mutable_ads())[1] = 1;
        a.set_adsdate(kw::DateTime{2024, 3, 10, 0, 0, 5, 0}.ToEpochMilliseconds());
        for (int i = 0; i < 3; ++i) (*a.mutable_buffs())["buff" + std::to_string(20 + i)] = 60 * (i + 1);
        return a;
    }
    static int64_t Merits(const RpcData::Account& a) {
        const auto it = a.resources().find(2);
        return it == a.resources().end() ? 0 : it->second;
    }
    // Merits of the account in a save file, or -1 when it does not decode.
    int64_t MeritsInFile(const std::string& path) {
        kindwater::GameDataManager::Bytes bytes;
        if (store().LoadFile(path, bytes) != kindwater::GameDataManager::FileState::Decoded) return -1;
        const auto account = kindwater::AccountDataExtend::Decode(bytes);
        return account ? Merits(*account) : -1;
    }

    kw::DateTime now;
    // The terms of the notices the store asked to show, in order.
    std::vector<std::string> notices;
};

}  // namespace kwtest
