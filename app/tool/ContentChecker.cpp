/*
 * Loads the game's config tables, the localization terms and the template names, then checks each
 * table's values and its references to the others. ContentChecker::Run creates a Checker for this
 * and afterwards runs DocumentChecker, which asks the same Checker whether a term exists. Checks
 * share their state through the Checker's members, so everything is loaded before the first check
 * runs. Broken content goes to the problem list with its table and line; things that cannot be
 * checked because they are not built yet go to the notes. A missing table is reported once, and
 * the references into it are then skipped.
 */
#include "app/tool/ContentChecker.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "app/tool/DocumentChecker.h"
#include "app/tool/JsonDepth.h"
#include "src/config/BuffCfg.h"
#include "src/config/ChestCfg.h"
#include "src/config/ConfigManager.h"
#include "src/config/EventCfg.h"
#include "src/config/GuideCfg.h"
#include "src/config/ItemCfg.h"
#include "src/config/LevelCfg.h"
#include "src/config/MapCfg.h"
#include "src/config/SensitiveCfg.h"
#include "src/config/SpeciesCfg.h"

namespace kindwater::tool {

namespace fs = std::filesystem;

namespace {

// Empty only when the file cannot be opened; an empty file gives an empty string. Binary mode
// keeps carriage returns, which the table check has to see.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// An empty text counts as blank. A line feed is not in the set because callers pass single lines
// or cells.
bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\v\f") == std::string_view::npos; }

// A record with the line it came from, counted from 1, so that a later check can point at the
// place.
template <class T>
struct Row {
    int line = 0;
    T record;
};

// One table read the way the game reads it, but keeping line numbers and reporting what the
// game would only log.
template <class T>
struct Table {
    // Stays false when the file is missing. Checks that look into another table test it first, so
    // one missing file does not produce a report for each reference to it.
    bool present = false;
    std::vector<Row<T>> rows;
    // Points into rows, so it may be filled only once rows has stopped growing: a later push_back
    // could move the records and leave these pointers dangling.
    std::unordered_map<std::string, const Row<T>*> byId;

    // Null for an unknown ID; for a duplicated ID, the first row.
    const Row<T>* Find(const std::string& id) const {
        auto found = byId.find(id);
        return found == byId.end() ? nullptr : found->second;
    }
};

// Holds references to the caller's two lists and writes findings straight into them, so it must
// not outlive them.
class Checker {
public:
    Checker(fs::path assets, std::vector<ContentProblem>& problems, std::vector<std::string>& notes)
        : m_assets(std::move(assets)), m_problems(problems), m_notes(notes) {}

    // Loading comes before checking because tables refer to each other both ways. Among the checks
    // one order matters too: CheckMaps finds the highest map index, which CheckItems needs.
    void Run() {
        Load(m_levels);
        Load(m_maps);
        Load(m_chests);
        Load(m_events);
        Load(m_items);
        Load(m_buffs);
        Load(m_species);
        Load(m_guides);
        Load(m_words);
        LoadTerms();
        LoadTemplateNames();

        CheckLevels();
        CheckMaps();
        CheckChests();
        CheckEvents();
        CheckItems();
        CheckBuffs();
        for (const auto& row : m_species.rows) Term(SpeciesCfg::TypeName, row.line, "Name", row.record.Name);
        CheckGuides();
        CheckWords();
        CheckAdverts();
    }

    // Whether the term table holds the term; always true when there is no term table.
    bool HasTerm(const std::string& term) const { return !m_termsPresent || m_terms.contains(term); }

private:
    template <class T>
    void Load(Table<T>& table) {
        const std::string name(T::TypeName);
        auto text = ReadFile(m_assets / "Config" / (name + ".txt"));
        if (!text) {
            Problem(name, 0, "", "table missing: Config/" + name + ".txt");
            return;
        }
        table.present = true;
        std::string_view rest = *text;
        int line = 0;
        while (!rest.empty()) {
            ++line;
            std::size_t feed = rest.find('\n');
            std::string_view data = rest.substr(0, feed);
            // A last line without a line feed is taken whole, and the empty view then ends the
            // loop.
            rest = feed == std::string_view::npos ? std::string_view{} : rest.substr(feed + 1);
            if (IsBlank(data)) continue;
            // Removed after the report, so that the cell checks and the record do not see it. A
            // line holding nothing but a carriage return was already skipped as blank.
            if (!data.empty() && data.back() == '\r') {
                Problem(name, line, "", "line ends in a carriage return; the last text field would keep it");
                data.remove_suffix(1);
            }
            // One more than the separators: "a|b|c" has two and so three fields. If the table
            // wants five, ColumnName(3), counted from 0, is the first missing column and is named
            // in the report.
            std::size_t fields = 1 + static_cast<std::size_t>(std::count(data.begin(), data.end(), '|'));
            if (fields < ConfigTraits<T>::ColumnCount) {
                Problem(name, line, std::string(ConfigTraits<T>::ColumnName(fields)),
                        "row has " + std::to_string(fields) + " of " + std::to_string(ConfigTraits<T>::ColumnCount) +
                            " fields; the game skips it");
                continue;
            }
            // Every field must read as its column's type: the game reads a typo as 0.
            static constexpr auto columns = T::Fields();
            std::vector<std::string_view> cells;
            BaseResData::SplitFields(data, cells);
            // Bounded by both sizes, so cells beyond the known columns are not looked at.
            for (std::size_t k = 0; k < columns.size() && k < cells.size(); ++k) {
                if (std::string why = columns[k].problem(cells[k]); !why.empty())
                    Problem(name, line, std::string(columns[k].name), why + "; the game reads it as 0");
            }
            // The row is kept even when a cell was reported, so its other fields are still checked
            // and references to its ID still resolve.
            table.rows.push_back(Row<T>{line, T{}});
            table.rows.back().record.FillData(data);
        }
        // A second pass, because pointers to the rows are stable only now. emplace leaves an
        // existing key alone, so the first row wins; the duplicate stays in rows and is checked
        // like the others.
        for (const auto& row : table.rows) {
            if (!table.byId.emplace(row.record.ID, &row).second) {
                Problem(name, row.line, "ID", "duplicate ID '" + row.record.ID + "'; the game keeps the first");
            }
        }
    }

    // The first non-empty line is the header, whose cells after the first name the languages. Each
    // later line becomes a term with its texts in that same order, so one index serves both lists.
    void LoadTerms() {
        auto text = ReadFile(m_assets / "Localization" / "Terms.tsv");
        if (!text) {
            Problem("Terms", 0, "", "term table missing: Localization/Terms.tsv");
            return;
        }
        m_termsPresent = true;
        std::istringstream in(*text);
        std::string line;
        bool header = true;
        int number = 0;
        while (std::getline(in, line)) {
            ++number;
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (line.empty()) continue;
            std::vector<std::string> cells;
            std::size_t begin = 0;
            // Splits by hand so that empty cells survive: "a", tab, tab, "b" gives three cells
            // with an empty middle one. Dropping it would shift the later texts to the wrong
            // language.
            for (;;) {
                std::size_t tab = line.find('\t', begin);
                cells.push_back(line.substr(begin, tab == std::string::npos ? std::string::npos : tab - begin));
                if (tab == std::string::npos) break;
                begin = tab + 1;
            }
            if (header) {
                header = false;
                // Skipping one cell is fine even on a short header, since the split yields at
                // least one.
                m_languages.assign(cells.begin() + 1, cells.end());
                continue;
            }
            std::string term = cells[0];
            cells.erase(cells.begin());
            // The first definition stays; a second one is reported and its texts are ignored.
            if (!m_terms.try_emplace(term, std::move(cells)).second) {
                Problem("Terms", number, "Term", "term '" + term + "' defined twice");
            }
        }
        if (m_languages.empty()) Problem("Terms", 1, "", "the term table has no language columns");
    }

    // Every "name" in the JSON under System/ and every template's file name: the objects a
    // tutorial step may point at.
    void LoadTemplateNames() {
        const fs::path system = m_assets / "System";
        std::error_code error;
        // The tutorial points into the main window; before it exists there is nothing to check.
        if (!fs::is_regular_file(system / "UI" / "MainUI.json", error)) {
            m_notes.push_back("no main window template under System/UI yet: tutorial object names not checked");
            return;
        }
        m_templatesPresent = true;
        for (const auto& entry : fs::recursive_directory_iterator(system, error)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            // The file name counts even if the content turns out to be unreadable.
            m_templateNames.insert(entry.path().stem().string());
            auto text = ReadFile(entry.path());
            // A file that cannot be read is parsed as an empty text, which gives a discarded value
            // and is skipped below.
            auto json = nlohmann::json::parse(text ? *text : std::string{}, nullptr, false);
            // The document check reports a file too deep to walk; the walk below recurses.
            if (json.is_discarded() || TooDeepAt(json, DocumentChecker::kMaxDepth)) continue;
            // A std::function, because the lambda has to call itself. Names count at any depth:
            // {"name": "A", "items": [{"name": "B"}]} adds both A and B.
            std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& node) {
                if (node.is_object()) {
                    for (auto it = node.begin(); it != node.end(); ++it) {
                        if (it.key() == "name" && it->is_string()) m_templateNames.insert(it->get<std::string>());
                        walk(*it);
                    }
                } else if (node.is_array()) {
                    for (const auto& child : node) walk(child);
                }
            };
            walk(json);
        }
    }

    // The sprite names of an atlas, or nullptr when the atlas has not been built.
    const std::set<std::string>* Atlas(const std::string& atlas) {
        // Answers are kept, null ones included, so an atlas is read once and the note about a
        // missing one appears once.
        if (auto found = m_atlases.find(atlas); found != m_atlases.end()) return found->second.get();
        std::unique_ptr<std::set<std::string>> names;
        std::error_code error;
        fs::path file;
        if (fs::is_directory(m_assets / "Atlases", error)) {
            for (const auto& entry : fs::directory_iterator(m_assets / "Atlases", error)) {
                // Compares names from the listing, so upper and lower case must match even on a
                // file system that ignores case.
                if (entry.is_regular_file() && entry.path().stem() == atlas && entry.path().extension() == ".json") {
                    file = entry.path();
                }
            }
        }
        if (file.empty()) {
            m_notes.push_back("atlas Atlases/" + atlas + " not built yet: its sprites not checked");
        } else {
            names = std::make_unique<std::set<std::string>>();
            auto text = ReadFile(file);
            auto json = nlohmann::json::parse(text ? *text : std::string{}, nullptr, false);
            // Once the walk has passed a "sprites" key, inSprites stays true for everything below
            // it. In {"name": "Icons", "sprites": [{"name": "fish"}]} only "fish" is collected;
            // the atlas's own name is not.
            std::function<void(const nlohmann::json&, bool)> walk = [&](const nlohmann::json& node, bool inSprites) {
                if (node.is_object()) {
                    for (auto it = node.begin(); it != node.end(); ++it) {
                        if (inSprites && it.key() == "name" && it->is_string()) names->insert(it->get<std::string>());
                        walk(*it, inSprites || it.key() == "sprites");
                    }
                } else if (node.is_array()) {
                    for (const auto& child : node) walk(child, inSprites);
                }
            };
            // The set stays empty but not null here, so sprites looked up in this atlas are
            // reported as well, unlike those of an atlas not yet built.
            if (json.is_discarded() || TooDeepAt(json, DocumentChecker::kMaxDepth)) {
                Problem("Atlases/" + atlas, 0, "", "atlas is not readable JSON");
            } else {
                walk(json, false);
            }
        }
        // The set lives on the heap, owned by the map, so the returned pointer stays good while
        // further atlases are added.
        return m_atlases.emplace(atlas, std::move(names)).first->second.get();
    }

    void Problem(std::string_view table, int line, std::string column, std::string message) {
        m_problems.push_back(ContentProblem{std::string(table), line, std::move(column), std::move(message)});
    }

    // Reports an empty term, an unknown one, or each language that lacks a text. Without a term
    // table only the empty case is reported, as LoadTerms has already reported the missing file.
    void Term(std::string_view table, int line, const char* column, const std::string& term) {
        if (term.empty()) {
            Problem(table, line, column, "empty localization term");
            return;
        }
        if (!m_termsPresent) return;
        auto found = m_terms.find(term);
        if (found == m_terms.end()) {
            Problem(table, line, column, "term '" + term + "' is not in Localization/Terms.tsv");
            return;
        }
        for (std::size_t i = 0; i < m_languages.size(); ++i) {
            // A row shorter than the header counts as missing texts: with three languages and two
            // texts, the third language is reported. A text of blanks counts as missing too.
            if (i >= found->second.size() || IsBlank(found->second[i])) {
                Problem(table, line, column, "term '" + term + "' has no " + m_languages[i] + " text");
            }
        }
    }

    void Sprite(std::string_view table, int line, const char* column, const std::string& path) {
        std::size_t slash = path.find('/');
        // Both parts must be non-empty, so "/fish" and "Icons/" are refused along with a path
        // without a slash.
        if (slash == std::string::npos || slash == 0 || slash + 1 == path.size()) {
            Problem(table, line, column, "sprite '" + path + "' is not of the form atlas/sprite");
            return;
        }
        const auto* names = Atlas(path.substr(0, slash));
        // The sprite ends at a second slash if there is one. For "Icons/fish/x" the slashes are at
        // 5 and 10, so 10 - 5 - 1 = 4 characters give "fish". Without a second slash the count is
        // huge and substr stops at the end.
        std::string sprite = path.substr(slash + 1, path.find('/', slash + 1) - slash - 1);
        if (names && !names->contains(sprite)) {
            Problem(table, line, column, "sprite '" + sprite + "' is not in atlas " + path.substr(0, slash));
        }
    }

    // Titles form two chains that start at the base title: merits of 0 or more lead upward,
    // negative merits downward. The first loop checks single rows and the listing order; the
    // second part sorts each chain to compare levels with thresholds.
    void CheckLevels() {
        const auto name = LevelCfg::TypeName;
        const auto* base = m_levels.Find("凡人");
        if (m_levels.present && !base) Problem(name, 0, "ID", "no base title '凡人'");
        if (base && base->record.Merits != 0) Problem(name, base->line, "Merits", "the base title must start at 0");
        // One map per chain, so a level number may appear once upward and once downward without a
        // report.
        std::map<int, int> upLevels, downLevels;
        // Below any upward threshold, so the first title passes whatever its merits are.
        int previousUp = -1;
        for (const auto& row : m_levels.rows) {
            const auto& level = row.record;
            Term(name, row.line, "Name", level.Name);
            Term(name, row.line, "Desc", level.Desc);
            if (level.Power < 0) Problem(name, row.line, "Power", "negative power rate");
            if (level.Max <= 0) Problem(name, row.line, "Max", "the power cap must be positive");
            if (base && &row != base && level.Level <= base->record.Level) {
                Problem(name, row.line, "Level", "titles must be numbered upward from the base title's level");
            }
            auto& seen = level.Merits >= 0 ? upLevels : downLevels;
            if (!seen.emplace(level.Level, row.line).second) {
                Problem(name, row.line, "Level", "level " + std::to_string(level.Level) + " used twice on one chain");
            }
            // The next title is the first listed row above the player's merits.
            if (level.Merits >= 0 && &row != base) {
                if (level.Merits <= previousUp) {
                    Problem(name, row.line, "Merits", "upward titles must be listed by rising threshold");
                }
                // Updated even after a report, so one misplaced row gives one report: in 10, 30,
                // 20, 25 only 20 is named, because 25 is then compared with 20.
                previousUp = level.Merits;
            }
        }
        // Further from zero must mean a higher level, on both chains.
        std::vector<const Row<LevelCfg>*> up, down;
        for (const auto& row : m_levels.rows) (row.record.Merits >= 0 ? up : down).push_back(&row);
        // Sorts a chain from zero outward, then compares neighbours. For the downward chain that
        // order is -10, -50, -200; if -10 has level 2 and -50 has level 2 as well, the row with
        // -50 is reported.
        auto outward = [&](std::vector<const Row<LevelCfg>*>& chain, auto further) {
            std::sort(chain.begin(), chain.end(),
                      [&](auto* a, auto* b) { return further(b->record.Merits, a->record.Merits); });
            for (std::size_t i = 1; i < chain.size(); ++i) {
                if (chain[i]->record.Level <= chain[i - 1]->record.Level) {
                    Problem(name, chain[i]->line, "Level", "a title further from zero must have a higher level");
                }
            }
        };
        outward(up, [](int a, int b) { return a > b; });
        outward(down, [](int a, int b) { return a < b; });
    }

    void CheckMaps() {
        const auto name = MapCfg::TypeName;
        // Index to the line that first used it; a failed emplace means that two maps share the
        // index.
        std::map<int, int> indices;
        for (const auto& row : m_maps.rows) {
            const auto& map = row.record;
            Term(name, row.line, "Name", map.Name);
            Sprite(name, row.line, "Icon", map.Icon);
            Sprite(name, row.line, "Map", map.Map);
            if (map.Index < 0) Problem(name, row.line, "Index", "negative index");
            if (!indices.emplace(map.Index, row.line).second) {
                Problem(name, row.line, "Index", "index " + std::to_string(map.Index) + " used by two maps");
            }
            // Kept for CheckItems, which needs one merit value for each index up to this one.
            m_maxMapIndex = std::max(m_maxMapIndex, map.Index);
        }
        if (m_maps.present && m_maps.rows.empty()) Problem(name, 0, "", "no maps");
    }

    void CheckChests() {
        const auto name = ChestCfg::TypeName;
        // Only upward titles can match a chest, so the levels of the downward chain are left out.
        std::set<int> levels;
        for (const auto& row : m_levels.rows) {
            if (row.record.Merits >= 0) levels.insert(row.record.Level);
        }
        if (m_chests.present && m_chests.rows.empty()) Problem(name, 0, "", "no chests: the main window has nothing to open");
        for (const auto& row : m_chests.rows) {
            const auto& chest = row.record;
            // Compared as text, so a leading zero fails: ID "03" with level 3 does not equal "3".
            if (chest.ID != std::to_string(chest.Level)) {
                Problem(name, row.line, "ID", "ID '" + chest.ID + "' must equal its level " + std::to_string(chest.Level));
            }
            if (m_levels.present && !levels.contains(chest.Level)) {
                Problem(name, row.line, "Level", "no upward title has level " + std::to_string(chest.Level));
            }
            // The size is tested first because the next branch reads both values. Equal ends are
            // refused too, as the low value must be below the high one.
            if (chest.Cost.size() != 2) {
                Problem(name, row.line, "Cost", "needs two values");
            } else if (chest.Cost[0] >= chest.Cost[1] || chest.Cost[0] < 0) {
                Problem(name, row.line, "Cost", "needs a non-negative range, low below high");
            }
            if (chest.Power <= 0) Problem(name, row.line, "Power", "the price must be positive");
            // The market's name in the statistics and the bag-full warning comes from its id.
            Term(name, row.line, "ID", "Chest." + chest.ID);
            if (chest.Events.empty()) Problem(name, row.line, "Events", "no events");
            std::set<std::string> seen;
            // Wider than the weights themselves, so adding up many large ones does not overflow.
            int64_t weight = 0;
            for (const auto& id : chest.Events) {
                if (!seen.insert(id).second) Problem(name, row.line, "Events", "event '" + id + "' listed twice");
                const auto* event = m_events.Find(id);
                if (!event) {
                    if (m_events.present) Problem(name, row.line, "Events", "no event '" + id + "' in EventCfg");
                    continue;
                }
                // An event listed twice is reported above but still adds its weight twice; an
                // unknown one adds nothing.
                weight += event->record.Right;
            }
            if (!chest.Events.empty() && m_events.present && weight <= 0) {
                Problem(name, row.line, "Events", "the events' weights add up to nothing");
            }
        }
    }

    void CheckEvents() {
        const auto name = EventCfg::TypeName;
        if (m_events.present) {
            // These IDs have to exist whether or not a chest lists them, so they are looked up
            // directly.
            for (const char* id : {"钓鱼", "小朋友", "行善积德", "乐于助人"}) {
                if (!m_events.Find(id)) Problem(name, 0, "ID", std::string("the game needs the event '") + id + "'");
            }
        }
        for (const auto& row : m_events.rows) {
            const auto& event = row.record;
            Term(name, row.line, "Desc", event.Desc);
            if (event.Right < 0) Problem(name, row.line, "Right", "negative weight");
            if (event.Type == 4 && event.Items.empty()) Problem(name, row.line, "Items", "a buff event needs buffs");
            if (event.Type == 3 && event.Items.empty()) Problem(name, row.line, "Items", "an item event needs items");
            // Type decides which table the IDs belong to: 3 means items and 4 means buffs. For
            // other types the list is not looked at.
            for (const auto& id : event.Items) {
                if (event.Type == 3 && m_items.present && !m_items.Find(id)) {
                    Problem(name, row.line, "Items", "no item '" + id + "' in ItemCfg");
                } else if (event.Type == 4 && m_buffs.present && !m_buffs.Find(id)) {
                    Problem(name, row.line, "Items", "no buff '" + id + "' in BuffCfg");
                }
            }
        }
    }

    void CheckItems() {
        const auto name = ItemCfg::TypeName;
        for (const auto& row : m_items.rows) {
            const auto& item = row.record;
            Term(name, row.line, "Name", item.Name);
            Term(name, row.line, "Desc", item.Desc);
            Sprite(name, row.line, "Icon", item.Icon);
            if (m_species.present && !m_species.Find(item.Species)) {
                Problem(name, row.line, "Species", "no species '" + item.Species + "' in SpeciesCfg");
            }
            // Merit is indexed by map, so its size must exceed the highest index: with indices 0
            // to 4, four values are too few and five are needed. The cast keeps the comparison
            // signed; with no maps the maximum is -1, which as an unsigned number would make every
            // item fail.
            if (m_maps.present && static_cast<int>(item.Merit.size()) <= m_maxMapIndex) {
                Problem(name, row.line, "Merit",
                        "has " + std::to_string(item.Merit.size()) + " values; the maps need " +
                            std::to_string(m_maxMapIndex + 1));
            }
            if (item.Cost <= 0) Problem(name, row.line, "Cost", "the value of one item must be positive");
        }
    }

    void CheckBuffs() {
        const auto name = BuffCfg::TypeName;
        for (const auto& row : m_buffs.rows) {
            const auto& buff = row.record;
            Term(name, row.line, "Name", buff.Name);
            Term(name, row.line, "Desc", buff.Desc);
            Term(name, row.line, "Desc2", buff.Desc2);
            if (buff.Time <= 0) Problem(name, row.line, "Time", "the duration must be positive");
            // Type decides what Target names: a species for 1, a map for 2. For 0 the target is
            // not checked. Types 1 and 2 with a valid target fall through to the last test, which
            // they pass.
            if (buff.Type == 1 && m_species.present && !m_species.Find(buff.Target)) {
                Problem(name, row.line, "Target", "no species '" + buff.Target + "' in SpeciesCfg");
            } else if (buff.Type == 2 && m_maps.present && !m_maps.Find(buff.Target)) {
                Problem(name, row.line, "Target", "no map '" + buff.Target + "' in MapCfg");
            } else if (buff.Type < 0 || buff.Type > 2) {
                Problem(name, row.line, "Type", "type must be 0, 1 or 2");
            }
        }
    }

    void CheckGuides() {
        const auto name = GuideCfg::TypeName;
        if (m_guides.present && !m_guides.Find("1")) Problem(name, 0, "ID", "no first step '1'");
        for (const auto& row : m_guides.rows) {
            const auto& step = row.record;
            int number = 0;
            // The whole ID must be the plain decimal form of a number from 1 up. "1a" fails
            // because parsing stops early, and "01" because it reads as 1, which is written "1".
            auto [end, error] = std::from_chars(step.ID.data(), step.ID.data() + step.ID.size(), number);
            if (error != std::errc() || end != step.ID.data() + step.ID.size() || number < 1 ||
                std::to_string(number) != step.ID) {
                Problem(name, row.line, "ID", "'" + step.ID + "' is not a step number");
            }
            Term(name, row.line, "Desc", step.Desc);
            // An empty Next marks a last step and is not an error.
            if (!step.Next.empty() && !m_guides.Find(step.Next)) {
                Problem(name, row.line, "Next", "no step '" + step.Next + "'");
            }
            if (step.GbName.empty()) {
                Problem(name, row.line, "GbName", "names no object");
            } else if (m_templatesPresent && !m_templateNames.contains(step.GbName)) {
                Problem(name, row.line, "GbName", "no template or object named '" + step.GbName + "' under System/");
            }
        }
        // The walk goes 1, 2, 3 ... and must reach a step with an empty Next.
        const Row<GuideCfg>* step = m_guides.Find("1");
        // Ends the walk when a step comes round again; without it a loop in the table would keep
        // this check running forever.
        std::set<std::string> visited;
        while (step && !step->record.Next.empty()) {
            if (!visited.insert(step->record.ID).second) {
                Problem(name, step->line, "Next", "the steps loop");
                return;
            }
            // For step "2" Next must be "3". A wrong number is reported, but the walk still
            // follows the Next that is written, so later steps are checked too.
            if (step->record.Next != std::to_string(std::atoi(step->record.ID.c_str()) + 1)) {
                Problem(name, step->line, "Next", "the tutorial steps on by one; Next must be the following number");
            }
            // Null for a step that does not exist, which ends the walk; the loop above has already
            // reported it.
            step = m_guides.Find(step->record.Next);
        }
    }

    void CheckWords() {
        const auto name = SensitiveCfg::TypeName;
        for (const auto& row : m_words.rows) {
            // Finding no character other than a space covers both an empty value and one made of
            // spaces.
            if (row.record.Value.find_first_not_of(' ') == std::string::npos) {
                Problem(name, row.line, "Value", "empty word");
            }
        }
    }

    // The house adverts of Settings/Ads.json: every line a term in every language, every
    // picture a sprite of its sheet, and the texts the advert layer shows, the countdown able to
    // show its seconds.
    void CheckAdverts() {
        const char* name = "Settings/Ads.json";
        const auto text = ReadFile(m_assets / "Settings" / "Ads.json");
        if (!text) {
            m_notes.push_back("no Settings/Ads.json: the house adverts not checked");
            return;
        }
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        // Points into doc, so it is valid only as long as doc is. It stays null unless each level
        // on the way exists and is an object.
        const nlohmann::json* list = nullptr;
        if (doc.is_object() && doc.contains("Network") && doc["Network"].is_object() && doc["Network"].contains("Adverts"))
            list = &doc["Network"]["Adverts"];
        if (!list || !list->is_array() || list->empty()) {
            Problem(name, 0, "Network.Adverts", "no house adverts");
            return;
        }
        int index = 0;
        for (const auto& advert : *list) {
            // Takes the place of the line number in the reports, so it counts adverts from 1.
            ++index;
            // Gives an empty string for a missing key, a value that is not a string, or an advert
            // that is not an object, so the checks below report all three as empty or malformed.
            const auto field = [&](const char* key) {
                const auto v = advert.is_object() ? advert.find(key) : advert.end();
                return v != advert.end() && v->is_string() ? v->get<std::string>() : std::string();
            };
            Term(name, index, "Line", field("Line"));
            const std::string picture = field("Picture");
            const auto colon = picture.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == picture.size()) {
                Problem(name, index, "Picture", "picture '" + picture + "' is not of the form sheet:sprite");
                continue;
            }
            const std::string sheet = picture.substr(0, colon);
            // The sheet is a path below the assets folder: "UI/Pics:fish" looks for "fish" in
            // UI/Pics.atlas.json. This is separate from Atlas(), which searches the Atlases
            // folder.
            const auto atlas = ReadFile(m_assets / (sheet + ".atlas.json"));
            if (!atlas) {
                const std::string note = "sheet " + sheet + " not built yet: the advert pictures not checked";
                // Sheets are not remembered between adverts, so the list itself is searched to
                // keep the note from repeating.
                if (std::find(m_notes.begin(), m_notes.end(), note) == m_notes.end()) m_notes.push_back(note);
                continue;
            }
            const auto sprites = nlohmann::json::parse(*atlas, nullptr, false);
            bool found = false;
            if (sprites.is_object() && sprites.contains("sprites") && sprites["sprites"].is_array())
                for (const auto& s : sprites["sprites"])
                    found = found || (s.is_object() && s.value("name", "") == picture.substr(colon + 1));
            if (!found) Problem(name, index, "Picture", "sprite '" + picture.substr(colon + 1) + "' is not in " + sheet);
        }
        for (const char* term : {"Ads.RewardIn", "Ads.RewardEarned", "Ads.Close", "Ads.Sponsored", "Ads.TestAdvert",
                                 "行善积德上限", "乐于助人上限", "跳过广告可能会导致奖励无法发放，建议观看完整"})
            Term(name, 0, "terms", term);
        if (const auto countdown = m_terms.find("Ads.RewardIn"); countdown != m_terms.end()) {
            // Stops at the shorter list, since a row can have fewer or more texts than there are
            // languages; texts missing altogether were reported by Term just above.
            for (std::size_t i = 0; i < countdown->second.size() && i < m_languages.size(); ++i)
                if (countdown->second[i].find("{0}") == std::string::npos)
                    Problem(name, 0, "terms", "the " + m_languages[i] + " text of 'Ads.RewardIn' has no {0} for the seconds");
        }
    }

    fs::path m_assets;
    std::vector<ContentProblem>& m_problems;
    std::vector<std::string>& m_notes;

    Table<LevelCfg> m_levels;
    Table<MapCfg> m_maps;
    Table<ChestCfg> m_chests;
    Table<EventCfg> m_events;
    Table<ItemCfg> m_items;
    Table<BuffCfg> m_buffs;
    Table<SpeciesCfg> m_species;
    Table<GuideCfg> m_guides;
    Table<SensitiveCfg> m_words;

    // Tells a missing term file from one without terms: in the first case term lookups are
    // skipped, in the second they fail.
    bool m_termsPresent = false;
    // The order of the header's columns, which is also the order of each term's texts in m_terms.
    std::vector<std::string> m_languages;
    std::unordered_map<std::string, std::vector<std::string>> m_terms;
    // False while the main window template does not exist; CheckGuides then leaves object names
    // unchecked.
    bool m_templatesPresent = false;
    std::set<std::string> m_templateNames;
    // Atlas name to its sprite names. A null set means the atlas was searched for and not found.
    std::map<std::string, std::unique_ptr<std::set<std::string>>> m_atlases;
    // -1 means no map has been seen; CheckMaps raises it.
    int m_maxMapIndex = -1;
};

}  // namespace

ContentChecker::ContentChecker(std::string assetsDir) : m_assetsDir(std::move(assetsDir)) {}

std::vector<ContentProblem> ContentChecker::Run() {
    std::vector<ContentProblem> problems;
    // Notes belong to the last run, so a second call does not repeat those of the first.
    m_notes.clear();
    Checker tables(m_assetsDir, problems, m_notes);
    // Has to come before the document check: until the terms are loaded, HasTerm answers true for
    // everything. The lambda below refers to this object, which therefore has to live until that
    // check is done.
    tables.Run();
    DocumentChecker(m_assetsDir, [&tables](const std::string& term) { return tables.HasTerm(term); }).Run(problems, m_notes);
    return problems;
}

}  // namespace kindwater::tool
