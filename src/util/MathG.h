#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace kw {
class Transform;
}

namespace kindwater {

// Time conversions, countdown and number texts, random picks shared by the gameplay code.
class MathG {
public:
    // Local epoch milliseconds: calendar values taken as they are, no time-zone conversion.
    static int64_t ConvertDateTimeToLong(const kw::DateTime& time);
    static kw::DateTime ConvertLongToDateTime(int64_t milliseconds);

    // "1小时1分钟1秒"-style countdown; parts equal to 0 are left out, so v <= 0 gives "".
    static std::string ToTimeString(int32_t seconds);

    // Short form of power and merits in the live account's language.
    // Short unless the player chose full numbers: then every digit, grouped by threes.
    static std::string NumToStringBig(int64_t num);
    static void SetShortNumbers(bool value);
    static bool ShortNumbers();
    static std::string GroupedDigits(int64_t num);
    // The same for a given LanguageType (0 CN uses the 万/亿 terms, others k and m).
    static std::string NumToStringBig(int64_t num, int language);

    // Any counted collection. Empty: logs "错误，数据为0" and gives a default T.
    template <class C>
        requires requires(const C& c) {
            c.size();
            std::begin(c);
        }
    static auto Random(const C& collection) -> std::remove_cvref_t<decltype(*std::begin(collection))> {
        using T = std::remove_cvref_t<decltype(*std::begin(collection))>;
        if (collection.size() == 0) {
            kw::Log::Error("错误，数据为0");
            return T{};
        }
        std::vector<T> copy(std::begin(collection), std::end(collection));
        return copy[static_cast<size_t>(kw::Random::Range(0, static_cast<int>(copy.size())))];
    }

    // An array. Empty gives a default T, without a log.
    template <class T>
    static T Random(std::span<const T> array) {
        if (array.empty()) return T{};
        return array[static_cast<size_t>(kw::Random::Range(0, static_cast<int>(array.size())))];
    }
    template <class T, size_t N>
    static T Random(const T (&array)[N]) {
        return Random(std::span<const T>(array, N));
    }

    // The point moved by dx then dy, each drawn from [-range, range]; z unchanged.
    static kw::Vec3 RandomXY(kw::Vec3 point, float range);

    // Attaches node keeping its world placement, then puts it at the world origin with no
    // world rotation and unit local scale; the caller places it afterwards.
    static void ResetNode(kw::Transform* node, kw::Transform* parent);
};

}  // namespace kindwater
