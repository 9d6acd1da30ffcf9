/*
 * Keeps a value within a maximum and redraws bar and label after each accepted change.
 */
#include "src/ui/widgets/ProgressBar.h"

#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace kindwater {

void ProgressBar::Max(float value) {
    // Written as a negation so that NaN is refused too; Refresh divides by m_max.
    if (!(value > 0)) {
        kw::Log::Warning("ProgressBar ", gameObject()->name(), ": a maximum of ", value, " is refused; it stays ", m_max);
        return;
    }
    m_max = value;
    // Lowering the maximum from 100 to 50 pulls a value of 80 down to 50.
    m_val = std::min(m_val, m_max);
    Refresh();
}

void ProgressBar::Value(float value) {
    m_val = std::clamp(value, 0.f, m_max);
    Refresh();
}

void ProgressBar::Refresh() {
    // 30 of 120 on a track 200 wide gives a bar of 50.
    if (bar && fillRect)
        bar->SetSizeWithCurrentAnchors(0, std::clamp(m_val / m_max, 0.f, 1.f) * fillRect->size().x);
    if (valueTxt)
        valueTxt->SetText(std::to_string(static_cast<long long>(m_val)) + "/" + std::to_string(static_cast<long long>(m_max)));
}

}  // namespace kindwater
