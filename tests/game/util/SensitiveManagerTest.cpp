#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/i18n/Localization.h"
#include "src/config/ConfigManager.h"
#include "src/util/SensitiveManager.h"
#include "tests/support/EngineTest.h"

namespace {
using kindwater::ConfigManager;
using kindwater::SensitiveManager;

std::unique_ptr<SensitiveManager> Filter(std::initializer_list<const char*> words) {
    auto filter = std::make_unique<SensitiveManager>();
    for (const char* w : words) filter->AddWord(w);
    return filter;
}

TEST(SensitiveManager, StarsTheShortestWordAtEachStart) {
    struct Case {
        std::vector<const char*> words;
        const char* text;
        const char* starred;
    };
    const Case cases[] = {
        // The rule's own examples.
        {{"ab", "abc"}, "xabcx", "x**cx"},  // a word that is a prefix of another wins
        {{"a b"}, "ab", "**"},              // spaces in a listed word are dropped
        {{"ab"}, "aab", "a**"},
        // A foreign character ends the partial match; nothing after it is starred.
        {{"abc"}, "abXc", "abXc"},
        // A word beginning inside an abandoned partial match is still found.
        {{"aab"}, "aaab", "a***"},
        {{"abcd", "bc"}, "abce", "a**e"},
        // Matches do not overlap; the scan goes on after each.
        {{"aa"}, "aaaaa", "****a"},
        {{"ab", "ba"}, "aba", "**a"},
        // Chinese text: one star per code unit.
        {{"笨蛋", "混蛋"}, "你这个笨蛋和混蛋！", "你这个**和**！"},
        {{"傻瓜"}, "傻傻瓜瓜", "傻**瓜"},
        {{"白 痴"}, "白痴", "**"},
        // An emoji is two code units, so two stars; the bytes around it are kept.
        {{"😀"}, "a😀b", "a**b"},
        {{"😀x"}, "😀😀x", "😀***"},
        // Matching is exact: no case folding.
        {{"ab"}, "AB Ab ab", "AB Ab **"},
        // Empty and all-space words add nothing.
        {{"", "   "}, "a b", "a b"},
        {{"abc"}, "", ""},
    };
    for (const auto& c : cases) {
        SensitiveManager filter;
        for (const char* w : c.words) filter.AddWord(w);
        const std::string starred = filter.Search(0, c.text);
        EXPECT_EQ(starred, c.starred) << c.text;
        EXPECT_EQ(filter.SearchSent(0, c.text), starred == c.text) << c.text;
    }
}

TEST(SensitiveManager, KeepsTheLengthInCodeUnitsAndForeignBytes) {
    auto filter = Filter({"ab"});
    // Malformed UTF-8 outside a word survives byte for byte.
    const std::string text = "\xFF" "ab\xE4\xB8" "x";
    EXPECT_EQ(filter->Search(0, text), "\xFF" "**\xE4\xB8" "x");
    // A raw word of one surrogate half stars the whole character it sits in.
    SensitiveManager raw;
    raw.Root = std::make_unique<SensitiveManager::Node>();
    const char16_t low[] = {0xDE00};
    raw.AddNode(raw.Root.get(), std::u16string_view(low, 1));
    EXPECT_EQ(raw.Search(0, "a😀b"), "a**b");
    EXPECT_EQ(raw.Search(0, u"a😀b"), u"a\xD83D*b");
}

TEST(SensitiveManager, AddNodeBelowAnInnerNodeAndSearchesAfterChanges) {
    auto filter = Filter({"ab"});
    EXPECT_EQ(filter->Search(0, "acd"), "acd");
    // Adding below the node of "a" lists "acd"; the next search sees it.
    auto* a = (*filter->Root->Nodes)[u'a'].get();
    filter->AddNode(a, u"cd");
    EXPECT_EQ(filter->Search(0, "acd ab"), "*** **");
    EXPECT_TRUE(a->Nodes->at(u'c')->Nodes->at(u'd')->IsEnd);
    EXPECT_FALSE(a->Nodes->at(u'c')->IsEnd);
}

TEST(SensitiveManager, EmptyListLeavesTextAlone) {
    SensitiveManager filter;
    EXPECT_EQ(filter.Search(0, "anything 笨蛋"), "anything 笨蛋");
    EXPECT_TRUE(filter.SearchSent(0, "anything"));
}

// Brute force over the same rule: at each position every word is tried, shortest first.
std::u16string Reference(const std::vector<std::u16string>& words, std::u16string text) {
    std::vector<std::u16string> sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 0;
        for (const auto& w : sorted) {
            if (!w.empty() && text.compare(pos, w.size(), w) == 0) {
                length = w.size();
                break;
            }
        }
        if (length == 0) {
            ++pos;
            continue;
        }
        std::fill_n(text.begin() + static_cast<std::ptrdiff_t>(pos), length, u'*');
        pos += length;
    }
    return text;
}

bool WholeCharacters(const std::u16string& w) {
    for (size_t i = 0; i < w.size(); ++i) {
        const bool high = w[i] >= 0xD800 && w[i] < 0xDC00, low = w[i] >= 0xDC00 && w[i] < 0xE000;
        if (high && (i + 1 == w.size() || w[i + 1] < 0xDC00 || w[i + 1] >= 0xE000)) return false;
        if (low && (i == 0 || w[i - 1] < 0xD800 || w[i - 1] >= 0xDC00)) return false;
    }
    return true;
}

TEST(SensitiveManager, AgreesWithABruteForceSearchOnRandomTexts) {
    std::mt19937 rng(7);
    const std::u16string alphabet = u"ab c笨蛋x\xD83D\xDE00";
    const char* pieces8[] = {"a", "b", "c", " ", "笨", "蛋", "x", "😀", "abcabcab", "笨蛋笨蛋"};
    auto randomText = [&](size_t maxLength) {
        std::u16string s;
        const size_t n = rng() % (maxLength + 1);
        for (size_t i = 0; i < n; ++i) s.push_back(alphabet[rng() % alphabet.size()]);
        return s;
    };
    for (int round = 0; round < 300; ++round) {
        SensitiveManager filter;
        filter.Root = std::make_unique<SensitiveManager::Node>();
        std::vector<std::u16string> words;
        const int count = 1 + static_cast<int>(rng() % 6);
        for (int i = 0; i < count; ++i) {
            std::u16string w = randomText(4);
            std::erase(w, u' ');
            if (w.empty()) continue;
            words.push_back(w);
            filter.AddNode(filter.Root.get(), w);
        }
        for (int t = 0; t < 10; ++t) {
            const std::u16string text = randomText(16);
            const std::u16string expected = Reference(words, text);
            ASSERT_EQ(filter.Search(0, std::u16string_view(text)), expected) << "round " << round;
            ASSERT_EQ(filter.SearchSent(0, std::u16string_view(text)), expected == text);
        }
        // The UTF-8 entry finds the same words, on texts long enough to take its fast paths;
        // a word with half an emoji stars all of it there, so such rounds are left out.
        for (int t = 0; t < 5 && std::ranges::all_of(words, WholeCharacters); ++t) {
            std::string utf8;
            const int pieces = static_cast<int>(rng() % 40);
            for (int i = 0; i < pieces; ++i) utf8 += pieces8[rng() % std::size(pieces8)];
            std::u16string units, starredUnits;
            SensitiveManager::ToUnits(utf8, units);
            SensitiveManager::ToUnits(filter.Search(0, utf8), starredUnits);
            ASSERT_EQ(starredUnits, filter.Search(0, std::u16string_view(units))) << utf8;
        }
    }
}

class SensitiveManagerInit : public kwtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ConfigManager::Clear();
        ConfigManager::SetTextSource([this](const std::string& path) -> std::optional<std::string> {
            if (path == "Config/SensitiveCfg") return table;
            return std::nullopt;
        });
    }
    void TearDown() override {
        ConfigManager::SetTextSource(nullptr);
        ConfigManager::Clear();
        kw::Localization::Reset();
        EngineTest::TearDown();
    }
    std::string table;
};

TEST_F(SensitiveManagerInit, BuildsTheTreeFromTheTableAtStartUp) {
    table = "1|坏 蛋\n\n2|bad\n3|  \n";
    SensitiveManager filter;
    auto* host = kw::GameObject::Create("Host")->AddComponent<kw::Component>();
    bool done = false;
    host->StartRoutine([](SensitiveManager& f, kw::Component* h, bool& d) -> kw::Routine {
        co_await f.Init(h);
        d = true;
    }(filter, host, done));
    Frames(3);
    EXPECT_TRUE(done);
    ASSERT_TRUE(filter.Root);
    EXPECT_EQ(filter.Root->Char, u' ');
    EXPECT_EQ(filter.Search(0, "a bad 坏蛋"), "a *** **");
    EXPECT_FALSE(filter.SearchSent(0, "坏蛋"));
}

TEST_F(SensitiveManagerInit, RandomNamesAreTranslatedTerms) {
    SensitiveManager filter;
    EXPECT_EQ(filter.GetRandomName(), "");
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "错误，数据为0"));
    kw::Localization::LoadFromText("Term\tzh-CN\ten\nName_1\t小鱼\tFishy\n");
    kw::Localization::SetLanguage("en");
    filter.NamesPath = {"Name_1"};
    EXPECT_EQ(filter.GetRandomName(), "Fishy");
}

}  // namespace
