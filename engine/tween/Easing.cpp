/*
 * Maps Ease values to curve results and to names and back. Evaluate in the header handles the
 * polynomial curves inline and sends the others to EvaluateCurve here, which picks the float
 * version of the shared curve templates.
 */
#include "engine/tween/Easing.h"

#include "engine/tween/EaseCurves.h"

#include <array>
#include <cctype>

namespace kw {
namespace {

// Indexed by the enum's value, so the order must match Ease exactly; FromName and Name both rely
// on it.
constexpr std::array<std::string_view, static_cast<size_t>(Ease::Count)> kNames = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InExpo", "OutExpo", "InOutExpo",
    "InBack", "OutBack", "InOutBack",
    "InElastic", "OutElastic", "InOutElastic",
    "InBounce", "OutBounce", "InOutBounce",
};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// The same code the tween lanes run four at a time, so a curve gives one value everywhere.
float Easing::EvaluateCurve(Ease ease, float t) {
    // Each KW_CURVE line expands to one case, turning the runtime value into a template argument.
    // Ease::Count or an out-of-range value falls out and gives t, as Linear does.
    switch (ease) {
#define KW_CURVE(E) \
    case Ease::E: return curves::Of<Ease::E, float>(t);
        KW_CURVE(Linear) KW_CURVE(InSine) KW_CURVE(OutSine) KW_CURVE(InOutSine)
        KW_CURVE(InQuad) KW_CURVE(OutQuad) KW_CURVE(InOutQuad)
        KW_CURVE(InCubic) KW_CURVE(OutCubic) KW_CURVE(InOutCubic)
        KW_CURVE(InExpo) KW_CURVE(OutExpo) KW_CURVE(InOutExpo)
        KW_CURVE(InBack) KW_CURVE(OutBack) KW_CURVE(InOutBack)
        KW_CURVE(InElastic) KW_CURVE(OutElastic) KW_CURVE(InOutElastic)
        KW_CURVE(InBounce) KW_CURVE(OutBounce) KW_CURVE(InOutBounce)
#undef KW_CURVE
        case Ease::Count: break;
    }
    return t;
}

std::optional<Ease> Easing::FromName(std::string_view name) {
    // "EaseOutExpo" becomes "OutExpo", found at index 11. The length test leaves a bare "ease"
    // whole, and it matches nothing.
    if (name.size() > 4 && EqualsNoCase(name.substr(0, 4), "ease")) name.remove_prefix(4);
    for (size_t i = 0; i < kNames.size(); ++i)
        if (EqualsNoCase(name, kNames[i])) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view Easing::Name(Ease ease) {
    const auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Linear");
}

}  // namespace kw
