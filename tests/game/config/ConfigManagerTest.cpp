/*
 * Checks how the config manager turns table text into rows, caches them and reports bad input. The
 * fixture replaces the text source with a map keyed by "Config/" plus the row type's name and
 * counts the reads, so a test can tell a cached table from one loaded again, while a capture sink
 * shows which errors were logged. The manager's state is static, so tables and source are cleared
 * around each test. The last test goes without the fixture and loads the game's own tables.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/LogSink.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/ResourceInitUtil.h"
#include "src/config/SensitiveCfg.h"

namespace kindwater {

// Row types of the loader's own tests: one without a key, one with two columns.
struct UnkeyedCfg : BaseResData {
    static constexpr std::string_view TypeName = "UnkeyedCfg";
    void FillData(std::string_view data) override { ID.assign(data); }
};

struct PairCfg final : BaseResData {
    static constexpr std::string_view TypeName = "PairCfg";
    static constexpr bool HasKey = true;
    static constexpr std::array<std::string_view, 2> Columns = {"ID", "Value"};
    int32_t Value = 0;
    void FillData(std::string_view data) override {
        // Field 0 becomes the ID and field 1 the number, so "b|2" gives ID "b" and Value 2. The
        // split goes into a buffer taken by reference, not a new one for each row.
        auto& fields = Scratch();
        SplitFields(data, fields);
        ID.assign(FieldAt(fields, 0));
        ResourceInitUtil::InitField(FieldAt(fields, 1), Value);
    }
};

namespace {

static_assert(ConfigTraits<PairCfg>::HasKey);
// A row type that declares no HasKey still compiles and counts as having no key.
static_assert(!ConfigTraits<UnkeyedCfg>::HasKey);
static_assert(ConfigTraits<LevelCfg>::ColumnCount == 7);

class ConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Tables cached by an earlier test would otherwise be returned without asking the source
        // set below.
        ConfigManager::Clear();
        ConfigManager::SetTextSource([this](const std::string& path) -> std::optional<std::string> {
            // Counted before the lookup, so a read that finds nothing is counted too. A path
            // missing from the map gives nullopt, which is not the same as a table with empty
            // text.
            ++reads[path];
            auto found = texts.find(path);
            if (found == texts.end()) return std::nullopt;
            return found->second;
        });
        kw::Log::AddSink(log);
    }
    void TearDown() override {
        kw::Log::RemoveSink(log);
        // The source captures this fixture and must be gone before the fixture is. Clearing
        // afterwards keeps the test's rows from reaching whoever loads a table next.
        ConfigManager::SetTextSource(nullptr);
        ConfigManager::Clear();
    }

    std::map<std::string, std::string> texts;
    std::map<std::string, int> reads;
    std::shared_ptr<kw::CaptureSink> log = std::make_shared<kw::CaptureSink>();
};

TEST_F(ConfigManagerTest, LoadsRowsInFileOrderSkippingBlankLines) {
    // Six lines, of which the empty one and the two of only white space are dropped. The IDs are
    // out of order, so a sorted list would fail.
    texts["Config/PairCfg"] = "b|2\n\n   \na|1\r\n \t \nc|3\n";
    const auto& list = ConfigManager::GetConfigList<PairCfg>();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]->ID, "b");
    EXPECT_EQ(list[1]->ID, "a");
    EXPECT_EQ(list[1]->Value, 1);  // the CR of a CR LF row is white space to a number
    EXPECT_EQ(list[2]->ID, "c");
    // The same array and the same records on every call, loaded once.
    EXPECT_EQ(&ConfigManager::GetConfigList<PairCfg>(), &list);
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("c"), list[2]);
    EXPECT_EQ(reads["Config/PairCfg"], 1);
    EXPECT_EQ(log->Count(kw::LogLevel::Error), 0);
}

TEST_F(ConfigManagerTest, LookupIsExactAndSilent) {
    // The second ID ends in a space, which is kept: "koi " finds a row and "koi" does not. A miss
    // is an ordinary answer and logs nothing.
    texts["Config/PairCfg"] = "Koi|1\nkoi |2";
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("Koi")->Value, 1);
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("koi "), ConfigManager::GetConfigList<PairCfg>()[1]);
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("koi"), nullptr);
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>(""), nullptr);
    EXPECT_TRUE(ConfigManager::CheckConfigByID<PairCfg>("Koi"));
    EXPECT_FALSE(ConfigManager::CheckConfigByID<PairCfg>("KOI"));
    EXPECT_TRUE(log->entries().empty());
}

TEST_F(ConfigManagerTest, DuplicateIdKeepsTheFirstRow) {
    // The third row repeats ID 3, so it is logged and dropped: two rows remain and the value stays
    // 10, not 30.
    texts["Config/PairCfg"] = "3|10\n4|40\n3|30\n";
    const auto& list = ConfigManager::GetConfigList<PairCfg>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("3")->Value, 10);
    EXPECT_EQ(log->Count(kw::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(kw::LogLevel::Error, "重复ID:3"));
}

TEST_F(ConfigManagerTest, ShortRowIsSkippedAndTheRestLoads) {
    texts["Config/ChestCfg"] =
        "1|1|800,1200|1000|a\n"
        "\n"
        "3|3|5000\n"  // line 3: three of five fields
        "5|5|1,2|30000|b,c\n";
    const auto& list = ConfigManager::GetConfigList<ChestCfg>();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->ID, "1");
    EXPECT_EQ(list[1]->ID, "5");
    EXPECT_EQ(ConfigManager::GetConfigByID<ChestCfg>("3"), nullptr);
    EXPECT_EQ(log->Count(kw::LogLevel::Error), 1);
    EXPECT_TRUE(log->Contains(kw::LogLevel::Error, "配置行字段不足:ChestCfg:3"));
}

TEST_F(ConfigManagerTest, EmptyTableGivesAnEmptyList) {
    // A table that exists but holds no rows is no error, unlike a missing one.
    texts["Config/SensitiveCfg"] = "\n\n";
    EXPECT_TRUE(ConfigManager::GetConfigList<SensitiveCfg>().empty());
    EXPECT_EQ(ConfigManager::GetConfigByID<SensitiveCfg>("1"), nullptr);
    EXPECT_EQ(log->Count(kw::LogLevel::Error), 0);
}

TEST_F(ConfigManagerTest, MissingTableIsReportedAndTriedAgain) {
    EXPECT_TRUE(ConfigManager::GetConfigList<MapCfg>().empty());
    EXPECT_EQ(ConfigManager::GetConfigByID<MapCfg>("river"), nullptr);
    EXPECT_TRUE(log->Contains(kw::LogLevel::Error, "Config/MapCfg"));
    // A failed load is not remembered: the list and the lookup each asked the source. That is why
    // the text added below is found without a Clear.
    EXPECT_EQ(reads["Config/MapCfg"], 2);

    texts["Config/MapCfg"] = "river|1|Maps/river_icon|Map.River|Maps/river";
    ASSERT_NE(ConfigManager::GetConfigByID<MapCfg>("river"), nullptr);
    EXPECT_EQ(ConfigManager::GetConfigList<MapCfg>().size(), 1u);
}

TEST_F(ConfigManagerTest, TableWithoutKeyListsNothingAndRefusesLookups) {
    texts["Config/UnkeyedCfg"] = "a\nb\n";
    // The text is there and has two lines, yet without a key no rows are listed.
    EXPECT_TRUE(ConfigManager::GetConfigList<UnkeyedCfg>().empty());
    EXPECT_FALSE(ConfigManager::CheckConfigByID<UnkeyedCfg>("a"));
    EXPECT_EQ(ConfigManager::GetConfigByID<UnkeyedCfg>("a"), nullptr);
    EXPECT_TRUE(log->Contains(kw::LogLevel::Error, "未找到配置:UnkeyedCfg:id"));
}

TEST_F(ConfigManagerTest, ClearLoadsAgainFromTheSource) {
    texts["Config/PairCfg"] = "a|1";
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("a")->Value, 1);
    texts["Config/PairCfg"] = "a|2";
    // The source has changed, but the cached table still answers until Clear drops it.
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("a")->Value, 1);
    ConfigManager::Clear();
    EXPECT_EQ(ConfigManager::GetConfigByID<PairCfg>("a")->Value, 2);
    EXPECT_EQ(reads["Config/PairCfg"], 2);
}

TEST(ConfigManagerShipped, LoadsTheGamesTablesThroughTheResourceManager) {
    // With no source set, the tables come through the resource manager. The Clear that follows
    // drops tables cached from another source.
    ConfigManager::SetTextSource(nullptr);
    ConfigManager::Clear();
    auto log = std::make_shared<kw::CaptureSink>();
    kw::Log::AddSink(log);
    const LevelCfg* base = ConfigManager::GetConfigByID<LevelCfg>("凡人");
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->Merits, 0);
    EXPECT_GT(base->Power, 0);
    EXPECT_FALSE(ConfigManager::GetConfigList<ChestCfg>().empty());
    EXPECT_FALSE(ConfigManager::GetConfigList<MapCfg>().empty());
    // Taken off before the checks below; the shared pointer held here keeps the captured entries
    // readable.
    kw::Log::RemoveSink(log);
    EXPECT_EQ(log->Count(kw::LogLevel::Error), 0);
    ConfigManager::Clear();
}

}  // namespace
}  // namespace kindwater
