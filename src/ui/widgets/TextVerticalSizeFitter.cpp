/*
 * Sets a label's rect to the preferred height of its text when marked dirty, then calls onResize
 * so the owner can lay out around it.
 */
#include "src/ui/widgets/TextVerticalSizeFitter.h"

#include "engine/core/GameObject.h"

namespace kindwater {

void TextVerticalSizeFitter::Start() {
    m_text = kw::Ref<kw::Text>(gameObject()->GetComponent<kw::Text>());
    m_rectTrans = kw::Ref<kw::RectTransform>(transform()->AsRect());
    m_isDirty = true;
}

void TextVerticalSizeFitter::Update() {
    // The first Update only marks the start, so the fit requested in Start is measured one frame
    // later.
    if (!m_isStarted) {
        m_isStarted = true;
        return;
    }
    if (!m_isDirty) return;
    Resize();
    m_isDirty = false;
}

void TextVerticalSizeFitter::Resize() {
    kw::Text* text = m_text.Get();
    kw::RectTransform* rect = m_rectTrans.Get();
    if (!text || !rect) return;
    // Axis 1 is the vertical one; the width stays as it is.
    rect->SetSizeWithCurrentAnchors(1, text->preferredHeight());
    if (onResize) onResize();
}

}  // namespace kindwater
