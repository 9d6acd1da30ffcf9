// The word filter on 1 MB of mixed Chinese and English text against 1 000 words: the compiled
// automaton (UTF-8 in and out, and on code units), beside a naive search over the same input.
// Goal: at least 100 million code units per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "src/util/SensitiveManager.h"

namespace {

using kindwater::SensitiveManager;

struct Corpus {
    std::vector<std::string> words;  // UTF-8, as the table holds them
    std::vector<std::u16string> units;
    std::string text;  // 1 MB of UTF-8
    std::u16string textUnits;
};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Words and text drawn from the same 2 500 common ideographs and the Latin letters, so that
// many positions start a partial match, with a listed word about every 2 KB.
const Corpus& TheCorpus() {
    static const Corpus corpus = [] {
        Corpus c;
        std::mt19937 rng(20261225);
        std::vector<char32_t> hanzi;
        for (char32_t cp = 0x4E00; hanzi.size() < 2500; cp += 1 + rng() % 4) hanzi.push_back(cp);
        auto chineseWord = [&](size_t length) {
            std::string w;
            for (size_t i = 0; i < length; ++i) AppendUtf8(w, hanzi[rng() % hanzi.size()]);
            return w;
        };
        auto englishWord = [&](size_t length) {
            std::string w;
            for (size_t i = 0; i < length; ++i) w.push_back(static_cast<char>('a' + rng() % 26));
            return w;
        };
        while (c.words.size() < 1000) {
            c.words.push_back(c.words.size() % 10 < 7 ? chineseWord(2 + rng() % 3) : englishWord(4 + rng() % 5));
        }
        const char* punctuation[] = {"，", "。", "！", " ", ", ", ". "};
        while (c.text.size() < (1u << 20)) {
            const unsigned roll = rng() % 100;
            if (roll < 1) c.text += c.words[rng() % c.words.size()];
            else if (roll < 60) c.text += chineseWord(1 + rng() % 4);
            else if (roll < 90) c.text += " " + englishWord(2 + rng() % 8);
            else c.text += punctuation[rng() % std::size(punctuation)];
        }
        for (const auto& w : c.words) {
            std::u16string u;
            SensitiveManager::ToUnits(w, u);
            c.units.push_back(u);
        }
        SensitiveManager::ToUnits(c.text, c.textUnits);
        return c;
    }();
    return corpus;
}

SensitiveManager& TheFilter() {
    static SensitiveManager* filter = [] {
        auto* f = SensitiveManager::Instance();
        for (const auto& w : TheCorpus().words) f->AddWord(w);
        f->SearchSent(0, std::u16string_view(u"warm"));  // compile outside the timing
        return f;
    }();
    return *filter;
}

// Every word tried at every position, shortest first: the rule written out plainly.
std::u16string NaiveSearch(const std::vector<std::u16string>& byLength, std::u16string text) {
    for (size_t pos = 0; pos < text.size();) {
        size_t length = 0;
        for (const auto& w : byLength) {
            if (text.compare(pos, w.size(), w) == 0) {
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

void ReportUnits(benchmark::State& state) {
    const double units = static_cast<double>(TheCorpus().textUnits.size());
    state.counters["code_units/s"] =
        benchmark::Counter(units * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["code_units"] = units;
}

void BM_SearchUtf8(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    auto& filter = TheFilter();
    for (auto _ : state) benchmark::DoNotOptimize(filter.Search(0, c.text));
    ReportUnits(state);
}
BENCHMARK(BM_SearchUtf8)->Unit(benchmark::kMillisecond);

void BM_SearchSentUtf8(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    auto& filter = TheFilter();
    // A clean text is the worst case: the whole text is read.
    const std::string clean = filter.Search(0, c.text);
    for (auto _ : state) benchmark::DoNotOptimize(filter.SearchSent(0, clean));
    ReportUnits(state);
}
BENCHMARK(BM_SearchSentUtf8)->Unit(benchmark::kMillisecond);

void BM_SearchUnits(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    auto& filter = TheFilter();
    for (auto _ : state) benchmark::DoNotOptimize(filter.Search(0, std::u16string_view(c.textUnits)));
    ReportUnits(state);
}
BENCHMARK(BM_SearchUnits)->Unit(benchmark::kMillisecond);

// The naive search, with its ratio to the compiled UTF-8 search over the same input.
void BM_SearchNaive(benchmark::State& state) {
    const Corpus& c = TheCorpus();
    auto& filter = TheFilter();
    std::vector<std::u16string> byLength = c.units;
    std::stable_sort(byLength.begin(), byLength.end(), [](auto& a, auto& b) { return a.size() < b.size(); });
    std::u16string naive;
    double naiveSeconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        naive = NaiveSearch(byLength, c.textUnits);
        naiveSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        benchmark::DoNotOptimize(naive);
    }
    std::u16string compiled;
    const int repeats = 20;
    const auto begin = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        const std::string out = filter.Search(0, c.text);
        benchmark::DoNotOptimize(out);
        if (i == 0) SensitiveManager::ToUnits(out, compiled);
    }
    const double compiledSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count() / repeats;
    if (compiled != naive) state.SkipWithError("the compiled and the naive search disagree");
    state.counters["ratio"] = naiveSeconds / static_cast<double>(state.iterations()) / compiledSeconds;
    ReportUnits(state);
}
BENCHMARK(BM_SearchNaive)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
