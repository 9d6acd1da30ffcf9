/*
 * Static helpers for times, number texts, random offsets and transforms. The number texts have the
 * most rules: NumToStringBig(num) picks grouped digits or a short form by a program-wide switch,
 * and the short form depends on the language from LiveLanguage. Values are rounded by
 * RoundHalfEven and printed by PlainDecimal before the unit is added.
 */
#include "src/util/MathG.h"

#include <cfenv>
#include <cmath>
#include <cstdio>

#include "dunmoor/friend.pb.h"
#include "engine/core/Transform.h"
#include "engine/i18n/Localization.h"
#include "src/core/GameBase.h"

namespace kindwater {
namespace {
// Halves go to the even neighbour, as the number texts have always rounded.
double RoundHalfEven(double x) {
    // nearbyint follows the current rounding mode, so the mode is set for this one call and then
    // restored; 2.5 gives 2 and 3.5 gives 4.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(x);
    std::fesetround(saved);
    return r;
}

// Shortest plain decimal with up to 15 significant digits, '.' as the point.
std::string PlainDecimal(double a) {
    // %.15g drops trailing zeros, so 12.0 prints as "12" and 1.5 as "1.5".
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", a);
    std::string s = buf;
    if (s.find('e') == std::string::npos) return s;
    // Out of the reduced range only for absurd inputs; write it out without an exponent.
    std::snprintf(buf, sizeof buf, "%.0f", a);
    return buf;
}

int LiveLanguage() {
    if (auto* root = GameBase::Instance(); root && root->Account && root->Account->has_setting())
        return root->Account->setting().language();
    // No account yet: follow the interface language instead of failing.
    return kw::Localization::CurrentLanguage() == "zh-CN" ? RpcData::CN : RpcData::EN;
}
}  // namespace

int64_t MathG::ConvertDateTimeToLong(const kw::DateTime& time) { return time.ToEpochMilliseconds(); }

kw::DateTime MathG::ConvertLongToDateTime(int64_t milliseconds) {
    return kw::DateTime::FromEpochMilliseconds(milliseconds);
}

// Parts that are zero are left out: 3605 gives one hour and five seconds with no minutes. Zero or
// a negative v gives an empty string.
std::string MathG::ToTimeString(int32_t v) {
    const int32_t hours = v / 3600;
    const int32_t minutes = (v / 60) % 60;
    const int32_t seconds = v % 60;
    std::string text;
    if (hours > 0) text += std::to_string(hours) + kw::Localization::Translate("Hour");
    if (minutes > 0) text += std::to_string(minutes) + kw::Localization::Translate("Minute");
    if (seconds > 0) text += std::to_string(seconds) + kw::Localization::Translate("Second");
    return text;
}

namespace {
// Read by the one-argument NumToStringBig; the overload that takes a language always shortens.
bool g_shortNumbers = true;
}  // namespace

void MathG::SetShortNumbers(bool value) { g_shortNumbers = value; }
bool MathG::ShortNumbers() { return g_shortNumbers; }

std::string MathG::GroupedDigits(int64_t num) {
    // Negating in unsigned arithmetic keeps the lowest int64_t correct, whose magnitude does not
    // fit in int64_t.
    const uint64_t magnitude = num < 0 ? 0 - static_cast<uint64_t>(num) : static_cast<uint64_t>(num);
    std::string digits = std::to_string(magnitude);
    // Works from the right, so an insertion does not shift the positions still to come: 1234567
    // becomes 1234,567 and then 1,234,567.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return num < 0 ? "-" + digits : digits;
}

std::string MathG::NumToStringBig(int64_t num) {
    return g_shortNumbers ? NumToStringBig(num, LiveLanguage()) : GroupedDigits(num);
}

std::string MathG::NumToStringBig(int64_t num, int language) {
    if (num == 0) return "0";
    double a = std::fabs(static_cast<double>(num));
    std::string suffix;
    if (language != RpcData::CN) {
        // 1234567 gives 12.3, rounded to 12, then "1.2m". Exactly 1000000 is below this limit and
        // becomes "1000k" in the next step.
        if (a >= 1000001.0) {
            do {
                a = RoundHalfEven(a * 10 / 1000000) / 10;
                suffix = "m" + suffix;
            } while (a > 1000000);
        }
        // Not an else: a result still above 1000 is cut again, so 2500000000 goes to 2500 and then
        // "2.5km", the new unit in front.
        if (a > 1000) {
            a = RoundHalfEven(a * 10 / 1000) / 10;
            suffix = "k" + suffix;
        }
    } else {
        // This unit is 100000000 and keeps two decimals: 123456789 gives 1.23. The step below uses
        // 10000 and keeps one, so 12345 gives 1.2.
        if (a >= 100000001.0) {
            const std::string yi = kw::Localization::Translate("亿");
            do {
                a = RoundHalfEven(a / 1000000) / 100;
                suffix = yi + suffix;
            } while (a > 100000000);
        }
        if (a > 10000) {
            a = RoundHalfEven(a / 1000) / 10;
            suffix = kw::Localization::Translate("万") + suffix;
        }
    }
    std::string text = PlainDecimal(a) + suffix;
    return num < 0 ? "-" + text : text;
}

// The two offsets are drawn independently, so the result lies in a square around the point, not a
// circle; z is kept.
kw::Vec3 MathG::RandomXY(kw::Vec3 point, float range) {
    const float dx = kw::Random::Range(-range, range);
    const float dy = kw::Random::Range(-range, range);
    return {point.x + dx, point.y + dy, point.z};
}

void MathG::ResetNode(kw::Transform* node, kw::Transform* parent) {
    if (!node) {
        kw::Log::Error("ResetNode: the node is null; nothing to attach");
        return;
    }
    // Attached first, so that scale, position and rotation written below replace whatever the
    // change of parent leaves in them.
    node->SetParent(parent, true);
    node->SetLocalScale(kw::Vec3::One());
    node->SetPosition(kw::Vec3::Zero());
    node->SetRotation(kw::Quat::Identity());
}

}  // namespace kindwater
