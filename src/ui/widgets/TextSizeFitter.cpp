#include "src/ui/widgets/TextSizeFitter.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void TextSizeFitter::Start() {
    m_text = kw::Ref<kw::Text>(gameObject()->GetComponent<kw::Text>());
    m_rectTrans = kw::Ref<kw::RectTransform>(transform()->AsRect());
    if (m_text) m_curFontSize = m_text->fontSize;
    if (m_rectTrans) m_size = m_rectTrans->size();
    Resize();
}

void TextSizeFitter::Update() {
    if (!m_isStarted) {
        m_isStarted = true;
        return;
    }
    if (m_rectTrans && !(m_rectTrans->size() == m_size)) Resize();
    else if (m_text && m_text->text != m_fittedText) Resize();
}

void TextSizeFitter::Resize() {
    kw::Text* text = m_text.Get();
    kw::RectTransform* rect = m_rectTrans.Get();
    if (!text || !rect) return;
    m_size = rect->size();
    m_fittedText = text->text;
    const float h = m_size.y;
    m_curFontSize = text->fontSize;
    if (text->preferredHeight() >= h) {
        // Too big: shrink to the first size whose text is lower than the box, never under minSize.
        while (m_curFontSize > minSize && text->preferredHeight() >= h) text->fontSize = --m_curFontSize;
        return;
    }
    // Room to grow: grow while the text fits, and step back from a size that overflows.
    while (m_curFontSize < maxSize && text->preferredHeight() < h) {
        text->fontSize = ++m_curFontSize;
        if (text->preferredHeight() > h) {
            text->fontSize = --m_curFontSize;
            break;
        }
    }
}

}  // namespace kindwater
