#pragma once
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

namespace kindwater {

// Makes a label's box as tall as its text, on the frame after SetDirty.
class TextVerticalSizeFitter : public kw::Component {
public:
    kw::Ref<kw::Text> m_text;
    kw::Ref<kw::RectTransform> m_rectTrans;
    bool m_isDirty = false;
    bool m_isStarted = false;
    std::function<void()> onResize;

    void Start() override;
    void Update() override;
    void Resize();
    void SetDirty() { m_isDirty = true; }
};

}  // namespace kindwater
