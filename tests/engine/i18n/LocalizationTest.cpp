// The term table: translation per language, fallbacks, warnings once, loading.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Application.h"
#include "engine/i18n/Localization.h"
#include "tests/support/EngineTest.h"

namespace kwtest {
namespace {

using kw::Localization;

// The term table and chosen language are static, so they are reset on both sides of each test. The
// data path is cleared too, since some tests point it at their own folder.
class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Localization::Reset();
    }
    void TearDown() override {
        Localization::Reset();
        kw::Application::SetDataPath("");
        EngineTest::TearDown();
    }
    static std::string Fixture() { return std::string(KINDWATER_FIXTURES_DIR) + "/i18n/Terms.tsv"; }
};

// Before any SetLanguage call the current language is the table's first column, zh-CN.
TEST_F(LocalizationTest, TranslatesPerLanguageWithLineBreaks) {
    ASSERT_TRUE(Localization::LoadFromFile(Fixture()));
    EXPECT_EQ(Localization::CurrentLanguage(), "zh-CN");
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"zh-CN", "en", "zh-TW", "ja"}));
    const struct {
        const char* language;
        const char* term;
        const char* text;
    } cases[] = {
        {"zh-CN", "Hour", "小时"},           {"en", "Hour", "h"},
        {"zh-TW", "Hour", "小時"},           {"ja", "Hour", "時間"},
        {"zh-CN", "Greeting", "你好\n世界"}, {"en", "Greeting", "Hello\nworld"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.term);
        Localization::SetLanguage(c.language);
        EXPECT_EQ(Localization::CurrentLanguage(), c.language);
        EXPECT_EQ(Localization::Translate(c.term), c.text);
    }
    EXPECT_EQ(log().Count(kw::LogLevel::Warning), 0);
}

// The warning is counted per term, not per lookup: three lookups of NoSuchTerm leave one message,
// and so do two of Greeting.
TEST_F(LocalizationTest, MissingTermsAndEmptyTextsFallBackToTheTermAndWarnOnce) {
    ASSERT_TRUE(Localization::LoadFromFile(Fixture()));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Localization::Translate("NoSuchTerm"), "NoSuchTerm");
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "NoSuchTerm"), 1);

    Localization::SetLanguage("ja");
    EXPECT_EQ(Localization::Translate("Greeting"), "Greeting");       // empty cell
    EXPECT_EQ(Localization::Translate("OnlyChinese"), "OnlyChinese");  // short row
    EXPECT_EQ(Localization::Translate("Greeting"), "Greeting");
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "'Greeting'"), 1);
    EXPECT_EQ(log().Count(kw::LogLevel::Warning, "'OnlyChinese'"), 1);
}

// An unknown language is still stored as the current one, and lookups then give the term itself
// rather than the first column's text. The table stays loaded, so switching to en works at once.
TEST_F(LocalizationTest, UnknownLanguageFallsBackToTerms) {
    ASSERT_TRUE(Localization::LoadFromText("Term\tzh-CN\ten\nHour\t小时\th\n"));
    Localization::SetLanguage("fr");
    EXPECT_EQ(Localization::CurrentLanguage(), "fr");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "no column for the language 'fr'"));
    EXPECT_EQ(Localization::Translate("Hour"), "Hour");
    Localization::SetLanguage("en");
    EXPECT_EQ(Localization::Translate("Hour"), "h");
}

TEST_F(LocalizationTest, LoadingHandlesWindowsTextAndRejectsAHeaderlessTable) {
    // The text opens with a UTF-8 byte order mark, uses CRLF line ends and has a blank row. In row
    // B the literal puts two backslashes and an n in the cell, which read back as one backslash
    // and an n.
    ASSERT_TRUE(Localization::LoadFromText("\xEF\xBB\xBFTerm\tzh-CN\r\nA\t甲\r\n\r\nB\t乙\\\\n\r\n"));
    EXPECT_EQ(Localization::Translate("A"), "甲");
    EXPECT_EQ(Localization::Translate("B"), "乙\\n");  // an escaped backslash, then a plain n

    // The second argument is the name that the error message shows for the table.
    EXPECT_FALSE(Localization::LoadFromText("Key\tzh-CN\nA\tx\n", "bad.tsv"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "bad.tsv: line 1: the header row must start with \"Term\""));
    EXPECT_EQ(Localization::Translate("A"), "甲") << "a rejected table keeps the old one";
}

TEST_F(LocalizationTest, FirstUseLoadsTheShippedTableFromTheResources) {
    const std::string dir = MakeTempDir("i18n");
    std::filesystem::create_directories(dir + "/assets/Localization");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first lookup reads it.
    std::ofstream(dir + "/assets/Localization/Terms.tsv") << "Term\tzh-CN\ten\nNickName\t善人\tDoer\n";
    kw::Application::SetDataPath(dir);
    // No load call comes before this: the lookup itself reads the table, so the data path must
    // already be set.
    EXPECT_EQ(Localization::Translate("NickName"), "善人");
    Localization::SetLanguage("en");
    EXPECT_EQ(Localization::Translate("NickName"), "Doer");
}

TEST_F(LocalizationTest, TheGamesTableHasTheFourLanguages) {
    // The data path is the folder that holds the assets folder, hence the step up.
    kw::Application::SetDataPath(std::string(KINDWATER_ASSETS_DIR) + "/..");
    ASSERT_TRUE(Localization::LoadDefault());
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"zh-CN", "en", "zh-TW", "ja"}));
}

}  // namespace
}  // namespace kwtest
