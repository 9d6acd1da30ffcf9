#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// The term table and the current language. The table is TSV text: a header row "Term" then
// one column per language code (zh-CN, en, zh-TW, ja), one row per term; "\n" in a text is a
// line break ("\t" a tab, "\\" a backslash). Until a table is loaded the first translation
// loads <resources>/Localization/Terms.tsv.
class Localization {
public:
    // The term's text in the current language; the term itself when it has none (warned
    // once per term and language).
    static std::string Translate(std::string_view term);
    static bool HasTerm(std::string_view term);

    static const std::string& CurrentLanguage();
    // Any code is accepted; a code the table has no column for is warned about.
    static void SetLanguage(const std::string& code);
    // Language codes of the loaded table, in column order.
    static std::vector<std::string> Languages();

    // Replaces the table; false (old table kept, one error logged) when the text has no
    // "Term" header. source names the text in messages.
    static bool LoadFromText(std::string_view tsv, const std::string& source = "terms");
    static bool LoadFromFile(const std::string& path);
    static bool LoadDefault();
    static std::string DefaultPath();

    // Called after the language or the table changed, so that shown texts can follow; the
    // table's implicit first load is no change. Listeners outlive Reset. Returns an id.
    static int AddChangeListener(std::function<void()> listener);
    static void RemoveChangeListener(int id);

    // Back to no table, the default language and no warnings given (tests).
    static void Reset();
};

}  // namespace kw
