#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "src/config/BaseUserType.h"

namespace kindwater {

// Field parsers of the table rows. They never fail: text that does not parse gives the zero value,
// because a table typo must not stop the game.
class ResourceInitUtil {
public:
    static void InitField(std::string_view text, int32_t& out);
    static void InitField(std::string_view text, float& out);
    static void InitField(std::string_view text, int16_t& out);
    static void InitField(std::string_view text, std::string& out);
    static void InitField(std::string_view text, bool& out);

    // One field holding a ',' list. Empty or blank text gives an empty list; empty elements are kept.
    template <class T>
    static void InitShortArray(std::string_view text, std::vector<T>& out);

    // The fields start..end of a row with the trailing empty ones dropped; nullopt when nothing
    // is left at or above start.
    template <class T>
    static std::optional<std::vector<T>> InitDefaultArray(std::span<const std::string_view> data, int start,
                                                          int end);

    // One value over exactly length fields start..end; null when the span is wrong or all blank.
    template <class U>
    static std::unique_ptr<U> InitUserField(std::span<const std::string_view> data, int start, int end,
                                            int length);

    // The span start..end cut into groups of length fields, one value per non-blank group.
    template <class U>
    static std::optional<std::vector<std::unique_ptr<U>>> InitUserArray(std::span<const std::string_view> data,
                                                                        int start, int end, int length);

    static bool IsBlank(std::string_view text);

    // What is wrong with text as a value of the field's type, or empty when it reads as written.
    // The game reads such text as the zero value; the content check reports it.
    static std::string Problem(std::string_view text, const int32_t*);
    static std::string Problem(std::string_view text, const int16_t*);
    static std::string Problem(std::string_view text, const float*);
    static std::string Problem(std::string_view, const std::string*) { return {}; }
    static std::string Problem(std::string_view, const bool*) { return {}; }
    // A ',' list: the first element that does not read, by position.
    template <class T>
    static std::string Problem(std::string_view text, const std::vector<T>*);
};

template <class T>
std::string ResourceInitUtil::Problem(std::string_view text, const std::vector<T>*) {
    if (IsBlank(text)) return {};
    std::size_t begin = 0;
    for (int index = 1;; ++index) {
        std::size_t comma = text.find(',', begin);
        std::string_view element =
            text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        if (std::string why = Problem(element, static_cast<const T*>(nullptr)); !why.empty())
            return "element " + std::to_string(index) + ": " + why;
        if (comma == std::string_view::npos) return {};
        begin = comma + 1;
    }
}

template <class T>
void ResourceInitUtil::InitShortArray(std::string_view text, std::vector<T>& out) {
    out.clear();
    if (IsBlank(text)) return;
    std::size_t begin = 0;
    for (;;) {
        std::size_t comma = text.find(',', begin);
        std::string_view element =
            text.substr(begin, comma == std::string_view::npos ? std::string_view::npos : comma - begin);
        T value{};
        InitField(element, value);
        out.push_back(std::move(value));
        if (comma == std::string_view::npos) return;
        begin = comma + 1;
    }
}

template <class T>
std::optional<std::vector<T>> ResourceInitUtil::InitDefaultArray(std::span<const std::string_view> data, int start,
                                                                  int end) {
    const int count = static_cast<int>(data.size());
    if (start < 0 || start >= count) return std::nullopt;
    int last = end < count ? end : count - 1;
    while (last >= start && data[last].empty()) --last;
    if (last < start) return std::nullopt;
    std::vector<T> result(static_cast<std::size_t>(last - start + 1));
    for (int i = start; i <= last; ++i) {
        if constexpr (std::is_same_v<T, bool>) {
            bool value = false;
            InitField(data[i], value);
            result[i - start] = value;
        } else {
            InitField(data[i], result[i - start]);
        }
    }
    return result;
}

template <class U>
std::unique_ptr<U> ResourceInitUtil::InitUserField(std::span<const std::string_view> data, int start, int end,
                                                   int length) {
    static_assert(std::is_base_of_v<BaseUserType, U>);
    const int count = static_cast<int>(data.size());
    if (start < 0 || end < 0 || start >= count || end >= count || start > end) return nullptr;
    if (end - start + 1 != length) return nullptr;
    bool anyValue = false;
    for (int i = start; i <= end && !anyValue; ++i) anyValue = !IsBlank(data[i]);
    if (!anyValue) return nullptr;
    auto value = std::make_unique<U>();
    value->Init(data, start, end);
    return value;
}

template <class U>
std::optional<std::vector<std::unique_ptr<U>>> ResourceInitUtil::InitUserArray(std::span<const std::string_view> data,
                                                                               int start, int end, int length) {
    const int count = static_cast<int>(data.size());
    if (start < 0 || end < 0 || start >= count || end >= count || start > end || length <= 0) return std::nullopt;
    const int span = end - start + 1;
    if (span % length != 0) return std::nullopt;
    std::vector<std::unique_ptr<U>> values;
    for (int group = start; group <= end; group += length) {
        if (auto value = InitUserField<U>(data, group, group + length - 1, length)) values.push_back(std::move(value));
    }
    if (values.empty()) return std::nullopt;
    return values;
}

}  // namespace kindwater
