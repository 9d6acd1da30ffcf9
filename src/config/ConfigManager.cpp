/*
 * Reads table texts and cuts them into rows for the typed loader, and holds the caches that it
 * fills. A load goes from ReadTable through ForEachRow, which passes each usable row to a callback
 * that builds the record.
 */
#include "src/config/ConfigManager.h"

#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"
#include "src/res/ResourceManager.h"

namespace kindwater {

std::unordered_map<std::string, std::unique_ptr<ConfigManager::ArrayBase>, ConfigStringHash, std::equal_to<>>
    ConfigManager::s_cfgArrayDict;
// These maps point at records owned by s_cfgArrayDict, so the two must be emptied together.
std::unordered_map<std::string, ConfigManager::IdMap, ConfigStringHash, std::equal_to<>> ConfigManager::s_cfgDict;
// Starts above every slot's initial generation, so no slot looks loaded before its first load.
uint64_t ConfigManager::s_generation = 1;

namespace {

// Created on first use, so it is ready even if a static initialiser sets the source.
ConfigManager::TextSource& Source() {
    static ConfigManager::TextSource source;
    return source;
}

bool IsBlankRow(std::string_view row) {
    return row.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

}  // namespace

// The new generation makes every Slot stale; without it, Load would return pointers into the freed
// arrays.
void ConfigManager::Clear() {
    s_cfgArrayDict.clear();
    s_cfgDict.clear();
    ++s_generation;
}

void ConfigManager::SetTextSource(TextSource source) { Source() = std::move(source); }

// A source that is set replaces the resource manager completely: when it returns nothing, the
// asset is not tried and the table is reported missing.
std::optional<std::string> ConfigManager::ReadTable(std::string_view name) {
    std::string path = std::string(RESOURCE_BASE_PATH) + std::string(name);
    if (Source()) {
        if (auto text = Source()(path)) return text;
    } else if (auto* asset = ResourceManager::LoadPrefabSync<kw::TextAsset>(path)) {
        return asset->text();
    }
    kw::Log::Error("配置表缺失:", path);
    return std::nullopt;
}

void ConfigManager::ForEachRow(const std::string& text, std::string_view name, std::size_t columns,
                               const std::function<void(std::string_view)>& add) {
    std::string_view rest = text;
    int line = 0;
    while (!rest.empty()) {
        // Counted before the blank check, so the logged number matches the line in the text.
        ++line;
        std::size_t feed = rest.find('\n');
        std::string_view row = rest.substr(0, feed);
        rest = feed == std::string_view::npos ? std::string_view{} : rest.substr(feed + 1);
        if (IsBlankRow(row)) continue;
        // One bad row is reported and left out; the rest of the table still loads.
        std::size_t fields = 1;
        // One more field than bars: "a|b" has 2, so a table of 3 columns skips it, while surplus
        // fields pass.
        for (char c : row) fields += c == '|';
        if (fields < columns) {
            kw::Log::Error("配置行字段不足:", name, ":", line);
            continue;
        }
        add(row);
    }
}

void ConfigManager::ReportDuplicate(std::string_view id) { kw::Log::Error("重复ID:", id); }

void ConfigManager::ReportNoKey(std::string_view name) { kw::Log::Error("未找到配置:", name, ":id"); }

}  // namespace kindwater
