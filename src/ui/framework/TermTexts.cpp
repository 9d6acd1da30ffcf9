#include "src/ui/framework/TermTexts.h"

#include <algorithm>

#include "engine/i18n/Localization.h"

namespace kindwater {

void TermTexts::Apply(kw::GameObject* root) {
    if (root) {
        for (kw::Text* text : root->GetComponentsInChildren<kw::Text>(true)) {
            const bool known = std::any_of(m_texts.begin(), m_texts.end(),
                                           [text](const auto& t) { return t.first.Get() == text; });
            if (!known && kw::Localization::HasTerm(text->text)) m_texts.emplace_back(kw::Ref<kw::Text>(text), text->text);
        }
    }
    Show();
}

void TermTexts::Refresh() {
    if (m_language != kw::Localization::CurrentLanguage()) Show();
}

void TermTexts::Show() {
    m_language = kw::Localization::CurrentLanguage();
    std::erase_if(m_texts, [](const auto& t) { return !t.first; });
    for (auto& [text, term] : m_texts) text->SetText(kw::Localization::Translate(term));
}

}  // namespace kindwater
