#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace kindwater {

// The texts of a window whose strings are localization terms, shown in the player's language
// and shown again when the language changes: the first windows open before the saved
// language is read.
class TermTexts {
public:
    // Takes in the term texts under root not yet known (a window's own, or a part added to it
    // since) and shows every known one in the current language.
    void Apply(kw::GameObject* root);
    // Shows them again when the language changed since they were last shown.
    void Refresh();

private:
    void Show();
    std::vector<std::pair<kw::Ref<kw::Text>, std::string>> m_texts;
    std::string m_language;
};

}  // namespace kindwater
