#include "src/ui/framework/TermTexts.h"

#include <algorithm>

#include "engine/i18n/Localization.h"

namespace kindwater {

void TermTexts::Apply(kw::GameObject* root) {
    if (root) {
        for (kw::Text* text : root->GetComponentsInChildren<kw::Text>(true)) {
            const bool known = std::any_of(m_texts.begin(), m_texts.end(),
                                           [text](const Entry& e) { return e.text.Get() == text; });
            if (!known && kw::Localization::HasTerm(text->text))
                m_texts.push_back({kw::Ref<kw::Text>(text), text->text, text->text});
        }
    }
    Show();
}

void TermTexts::Show() {
    // A text the window's code has since written is the code's to keep up to date.
    std::erase_if(m_texts, [](const Entry& e) {
        return !e.text || (e.text->text != e.shown && e.text->text != e.term);
    });
    for (Entry& e : m_texts) {
        e.shown = kw::Localization::Translate(e.term);
        e.text->SetText(e.shown);
    }
}

}  // namespace kindwater
