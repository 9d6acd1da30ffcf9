#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Text.h"

namespace kindwater {

// Changes a label's font size, one step at a time, until its text fits the label's box, within
// [minSize, maxSize]; refits whenever the box changes size or the label gets another text (a
// reused slot showing a longer name).
class TextSizeFitter : public kw::Component {
public:
    int32_t maxSize = 40;
    int32_t minSize = 10;

    kw::Ref<kw::Text> m_text;
    int32_t m_curFontSize = 0;
    kw::Ref<kw::RectTransform> m_rectTrans;
    kw::Vec2 m_size;
    bool m_isStarted = false;
    std::string m_fittedText;

    void Start() override;
    void Update() override;
    void Resize();
};

}  // namespace kindwater
