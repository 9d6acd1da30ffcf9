/*
 * Looks up display text by term in a tab-separated table with one column per language. The table,
 * the current language and its column index share one static State, and the column must be
 * recomputed whenever either of the other two changes. The first lookup loads the default file
 * unless a table was loaded before. Listeners are told after a table loads or the language
 * changes, except during that implicit first load.
 */
#include "engine/i18n/Localization.h"

#include <fstream>
#include <set>
#include <sstream>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"

namespace kw {

namespace {

constexpr const char* kDefaultLanguage = "zh-CN";

// Each term's vector has exactly as many texts as there are languages, so a valid column can index
// any row.
struct Table {
    std::vector<std::string> languages;
    std::unordered_map<std::string, std::vector<std::string>> terms;  // term -> text per language
};

struct State {
    Table table;
    bool loaded = false;
    std::string language = kDefaultLanguage;
    int column = -1;  // index of language in table.languages, -1 when absent
    std::set<std::pair<std::string, std::string>> warned;  // (language, term)
};

State& S() {
    static State s;
    return s;
}

// Kept apart from State so that Reset drops neither the listeners nor the id counter.
struct Listeners {
    int nextId = 1;
    std::vector<std::pair<int, std::function<void()>>> list;
    bool quiet = false;  // the implicit first load
};

Listeners& L() {
    static Listeners l;
    return l;
}

void NotifyChanged() {
    if (L().quiet) return;
    // A copy: a listener may add or remove listeners.
    const auto listeners = L().list;
    // A listener removed during this round is still called from the copy; one added now waits for
    // the next change.
    for (const auto& [id, listener] : listeners)
        if (listener) listener();
}

void UpdateColumn() {
    auto& s = S();
    s.column = -1;
    // If the header repeats a language, its last column is used.
    for (size_t i = 0; i < s.table.languages.size(); ++i)
        if (s.table.languages[i] == s.language) s.column = static_cast<int>(i);
}

void EnsureLoaded() {
    if (!S().loaded) {
        // Set before loading, so a missing file is not tried again on every lookup.
        S().loaded = true;  // once, even when the file is missing
        // This load happens inside a lookup such as Translate, where listeners should not hear of
        // a change.
        L().quiet = true;
        Localization::LoadDefault();
        L().quiet = false;
    }
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both characters of an escape are consumed together, so two backslashes followed by n
        // give one backslash and an n, not a line break. An unknown escape or a backslash at the
        // end stays as written.
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char n = text[i + 1];
            if (n == 'n') { out += '\n'; ++i; continue; }
            if (n == 't') { out += '\t'; ++i; continue; }
            if (n == '\\') { out += '\\'; ++i; continue; }
        }
        out += text[i];
    }
    return out;
}

// Empty cells are kept: "a", tab, tab, "b" gives three cells. Even an empty line gives one, so
// cells[0] exists. The cells are views into line and must not outlive its text.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            cells.push_back(line.substr(start));
            return cells;
        }
        cells.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}

}  // namespace

bool Localization::LoadFromText(std::string_view tsv, const std::string& source) {
    if (tsv.size() >= 3 && tsv.substr(0, 3) == "\xEF\xBB\xBF") tsv.remove_prefix(3);
    // Filled locally and moved into the state at the end, so a rejected text leaves the current
    // table in use.
    Table table;
    bool header = false;
    size_t lineNo = 0;
    size_t pos = 0;
    // The <= lets a last line without a newline through and still ends the loop: for 5 characters
    // ending in a newline, pos goes 0, 5, 6. The line at 5 is empty and skipped.
    while (pos <= tsv.size()) {
        size_t end = tsv.find('\n', pos);
        if (end == std::string_view::npos) end = tsv.size();
        std::string_view line = tsv.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Files with CRLF line ends would otherwise keep a '\r' in the last cell.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        auto cells = SplitTabs(line);
        if (!header) {
            if (cells[0] != "Term") {
                Log::Error(source, ": line ", lineNo, ": the header row must start with \"Term\"; the table is not loaded");
                return false;
            }
            for (size_t i = 1; i < cells.size(); ++i) table.languages.emplace_back(cells[i]);
            header = true;
            continue;
        }
        if (cells[0].empty()) {
            Log::Warning(source, ": line ", lineNo, ": a row without a term is skipped");
            continue;
        }
        if (cells.size() > table.languages.size() + 1)
            Log::Warning(source, ": line ", lineNo, ": more columns than languages; the extra ones are ignored");
        std::vector<std::string> texts(table.languages.size());
        // Short rows leave the remaining texts empty: with three languages, a term and one text
        // fill only the first. Translate treats an empty text as missing.
        for (size_t i = 0; i < texts.size() && i + 1 < cells.size(); ++i) texts[i] = Unescape(cells[i + 1]);
        // The later row replaces the whole earlier one, including texts it leaves empty itself.
        auto [it, inserted] = table.terms.insert_or_assign(std::string(cells[0]), std::move(texts));
        if (!inserted) Log::Warning(source, ": line ", lineNo, ": term '", it->first, "' appears again; the later row wins");
    }
    if (!header) {
        Log::Error(source, ": no header row (\"Term\" then language codes); the table is not loaded");
        return false;
    }
    auto& s = S();
    s.table = std::move(table);
    // Keeps EnsureLoaded from replacing an explicitly loaded table with the default one.
    s.loaded = true;
    // The new table may lack other terms, so each missing one may be reported again.
    s.warned.clear();
    UpdateColumn();
    if (s.column < 0) Log::Warning(source, ": no column for the current language '", s.language, "'");
    NotifyChanged();
    return true;
}

bool Localization::LoadFromFile(const std::string& path) {
    // Binary mode passes line ends through unchanged; the parser strips the '\r' itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::Error("Localization: cannot read ", path);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return LoadFromText(text.str(), path);
}

std::string Localization::DefaultPath() { return Application::resourcesPath() + "/Localization/Terms.tsv"; }

bool Localization::LoadDefault() { return LoadFromFile(DefaultPath()); }

std::string Localization::Translate(std::string_view term) {
    EnsureLoaded();
    auto& s = S();
    // The column must be checked before it is used as an index, since -1 means the language has
    // none.
    if (auto it = s.table.terms.find(std::string(term)); it != s.table.terms.end() && s.column >= 0) {
        const std::string& text = it->second[static_cast<size_t>(s.column)];
        if (!text.empty()) return text;
    }
    // Each language and term pair is logged once, as the same text may be requested many times.
    // The term itself then stands in for the text.
    if (s.warned.emplace(s.language, std::string(term)).second)
        Log::Warning("Localization: no '", s.language, "' text for the term '", term, "'");
    return std::string(term);
}

// True even when the current language has no text for the term, in which case Translate still
// returns the term.
bool Localization::HasTerm(std::string_view term) {
    EnsureLoaded();
    return S().table.terms.count(std::string(term)) != 0;
}

const std::string& Localization::CurrentLanguage() { return S().language; }

void Localization::SetLanguage(const std::string& code) {
    // Loading first gives UpdateColumn a table to search.
    EnsureLoaded();
    auto& s = S();
    const bool changed = s.language != code;
    // Kept even without a matching column: Translate then returns terms until a table with this
    // language is loaded.
    s.language = code;
    UpdateColumn();
    if (s.column < 0) Log::Warning("Localization: the term table has no column for the language '", code, "'");
    if (changed) NotifyChanged();
}

int Localization::AddChangeListener(std::function<void()> listener) {
    const int id = L().nextId++;
    L().list.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveChangeListener(int id) {
    // An unknown id removes nothing.
    std::erase_if(L().list, [id](const auto& entry) { return entry.first == id; });
}

std::vector<std::string> Localization::Languages() {
    EnsureLoaded();
    return S().table.languages;
}

void Localization::Reset() {
    auto& s = S();
    // Also restores the default language and clears loaded, so the next lookup reads the default
    // file again. Listeners are not called.
    s = State{};
}

}  // namespace kw
