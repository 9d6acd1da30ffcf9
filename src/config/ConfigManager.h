#pragma once
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "src/config/BaseResData.h"
#include "src/core/Manager.h"

namespace kindwater {

// A table row type: a BaseResData with its table's name (the asset is "Config/" + TypeName).
template <class T>
concept ConfigRecord = std::derived_from<T, BaseResData> && std::default_initializable<T> && requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

// What the loader needs to know about a row type, read at compile time. HasKey is the type's
// own redeclaration (or the base's false); the columns come from the type's field table
// (CfgRow), or a plain list of names; a row with fewer fields than columns is skipped.
template <ConfigRecord T>
struct ConfigTraits {
    static constexpr bool HasKey = T::HasKey;
    static constexpr std::size_t ColumnCount = [] {
        if constexpr (requires { T::Fields().size(); }) return T::Fields().size();
        else if constexpr (requires { T::Columns.size(); }) return T::Columns.size();
        else return std::size_t{0};
    }();
    // The name of column k (k below ColumnCount).
    static constexpr std::string_view ColumnName(std::size_t k) {
        if constexpr (requires { T::Fields().size(); }) return T::Fields()[k].name;
        else return T::Columns[k];
    }
};

struct ConfigStringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// The text tables, each loaded on first use and then kept for the run. All static: it is a
// manager in name only and needs no start-up step.
class ConfigManager : public Manager<ConfigManager> {
public:
    static constexpr std::string_view RESOURCE_BASE_PATH = "Config/";

    // The rows in file order, minus skipped and rejected ones; the same vector on every call.
    template <ConfigRecord T>
    static const std::vector<const T*>& GetConfigList();

    // The row whose ID is exactly id, or null (no log: callers decide whether it is an error).
    template <ConfigRecord T>
    static const T* GetConfigByID(std::string_view id);

    template <ConfigRecord T>
    static bool CheckConfigByID(std::string_view id);

    // Forgets every loaded table, so tests and benchmarks can load cold again. Pointers handed
    // out before are dangling afterwards; the game never calls it.
    static void Clear();

    // Where table texts come from; by default the resource manager. Tests point it at fixtures.
    using TextSource = std::function<std::optional<std::string>(const std::string& assetPath)>;
    static void SetTextSource(TextSource source);

private:
    using IdMap = std::unordered_map<std::string, const BaseResData*, ConfigStringHash, std::equal_to<>>;

    struct ArrayBase {
        virtual ~ArrayBase() = default;
    };
    template <class T>
    struct Array final : ArrayBase {
        std::vector<std::unique_ptr<T>> owned;
        std::vector<const T*> list;
    };

    // Per-type shortcut to the entries of the two dictionaries, so a lookup after the first is
    // one hash of the id. Valid while its generation matches s_generation.
    template <class T>
    struct Slot {
        static inline uint64_t generation = 0;
        static inline const Array<T>* array = nullptr;
        static inline const IdMap* index = nullptr;
    };

    template <ConfigRecord T>
    static const Array<T>* Load();

    static std::optional<std::string> ReadTable(std::string_view name);
    // Calls add for every row worth parsing: blank rows and rows short of columns are skipped.
    static void ForEachRow(const std::string& text, std::string_view name, std::size_t columns,
                           const std::function<void(std::string_view)>& add);
    static void ReportDuplicate(std::string_view id);
    static void ReportNoKey(std::string_view name);

    static std::unordered_map<std::string, std::unique_ptr<ArrayBase>, ConfigStringHash, std::equal_to<>>
        s_cfgArrayDict;
    static std::unordered_map<std::string, IdMap, ConfigStringHash, std::equal_to<>> s_cfgDict;
    static uint64_t s_generation;
};

template <ConfigRecord T>
const ConfigManager::Array<T>* ConfigManager::Load() {
    using Cache = Slot<T>;
    if (Cache::generation == s_generation) return Cache::array;

    const std::string_view name = T::TypeName;
    if (auto found = s_cfgArrayDict.find(name); found != s_cfgArrayDict.end()) {
        Cache::array = static_cast<const Array<T>*>(found->second.get());
        auto indexed = s_cfgDict.find(name);
        Cache::index = indexed == s_cfgDict.end() ? nullptr : &indexed->second;
        Cache::generation = s_generation;
        return Cache::array;
    }

    std::optional<std::string> text = ReadTable(name);
    if (!text) return nullptr;  // not remembered: the next call tries again
    IdMap* index = nullptr;
    if constexpr (ConfigTraits<T>::HasKey) {
        index = &s_cfgDict.try_emplace(std::string(name)).first->second;
    }

    auto array = std::make_unique<Array<T>>();
    ForEachRow(*text, name, ConfigTraits<T>::ColumnCount, [&](std::string_view row) {
        auto record = std::make_unique<T>();
        record->FillData(row);
        if constexpr (ConfigTraits<T>::HasKey) {
            if (!index->try_emplace(record->ID, record.get()).second) {
                ReportDuplicate(record->ID);
                return;
            }
            array->list.push_back(record.get());
            array->owned.push_back(std::move(record));
        }
    });

    const Array<T>* stored = array.get();
    s_cfgArrayDict.emplace(std::string(name), std::move(array));
    Cache::array = stored;
    Cache::index = index;
    Cache::generation = s_generation;
    return stored;
}

template <ConfigRecord T>
const std::vector<const T*>& ConfigManager::GetConfigList() {
    static const std::vector<const T*> none;
    const Array<T>* array = Load<T>();
    return array ? array->list : none;
}

template <ConfigRecord T>
const T* ConfigManager::GetConfigByID(std::string_view id) {
    if (!Load<T>()) return nullptr;
    if constexpr (!ConfigTraits<T>::HasKey) {
        ReportNoKey(T::TypeName);
        return nullptr;
    } else {
        const IdMap* index = Slot<T>::index;
        auto found = index->find(id);
        return found == index->end() ? nullptr : static_cast<const T*>(found->second);
    }
}

template <ConfigRecord T>
bool ConfigManager::CheckConfigByID(std::string_view id) {
    if (!Load<T>()) return false;
    if constexpr (!ConfigTraits<T>::HasKey) {
        return false;
    } else {
        return Slot<T>::index->contains(id);
    }
}

}  // namespace kindwater
