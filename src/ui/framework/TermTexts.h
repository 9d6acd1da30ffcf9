#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace kindwater {

// The texts of a window whose template strings are localization terms, shown in the player's
// language and shown again when it changes. Each window has one (UIBase::TranslateTerms).
class TermTexts {
public:
    // Takes in the term texts under root not yet known (the window's own, or a part added to
    // it since) and shows every known one in the current language.
    void Apply(kw::GameObject* root);

private:
    void Show();
    struct Entry {
        kw::Ref<kw::Text> text;
        std::string term;
        std::string shown;  // what we wrote last; anything else was written by the window's code
    };
    std::vector<Entry> m_texts;
};

}  // namespace kindwater
