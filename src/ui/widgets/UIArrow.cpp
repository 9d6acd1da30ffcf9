/*
 * Lays an image between two points by changing its position, width, rotation and a material value.
 * Awake must run first, as it finds the rect and builds the material that End writes to.
 * Start(value) only stores and places the origin, so call End after it to recompute length and
 * angle.
 */
#include "src/ui/widgets/UIArrow.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace kindwater {

void UIArrow::Awake() {
    m_rectTrans = kw::Ref<kw::RectTransform>(transform()->AsRect());
    auto* image = gameObject()->GetComponent<kw::Image>();
    if (!image) return;
    const kw::Material* shared = image->material();
    m_ownMaterial = std::make_unique<kw::Material>(shared ? shared->name() : "UIArrow", shared ? shared->shader() : "UI/Default");
    if (shared) {
        for (const auto& [name, value] : shared->floats()) m_ownMaterial->SetFloat(name, value);
        for (const auto& [name, value] : shared->colors()) m_ownMaterial->SetColor(name, value);
    }
    image->SetMaterial(m_ownMaterial.get());
    m_arrowMat = kw::Ref<kw::Material>(m_ownMaterial.get());
}

void UIArrow::Start(kw::Vec3 value) {
    m_start = value;
    transform()->SetLocalPosition(value);
}

void UIArrow::End(kw::Vec3 value) {
    m_end = value;
    const kw::Vec3 d = m_end - m_start;
    const float length = d.Magnitude();
    if (m_rectTrans) m_rectTrans->SetSizeWithCurrentAnchors(0, length);
    // atan2 gives radians and 57.29578 turns them into degrees: from (0, 0) to (0, 100) the angle
    // is 90, the width 100 and "_Length" 0.5.
    transform()->SetLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
    if (m_arrowMat) m_arrowMat->SetFloat("_Length", length / 200.f);
}

void UIArrow::OnDestroy() {
    // m_ownMaterial is freed with this component, so the image must let go of it first; a material
    // set by someone else since then is left alone.
    if (auto* image = gameObject()->GetComponent<kw::Image>(); image && image->material() == m_ownMaterial.get())
        image->SetMaterial(nullptr);
}

}  // namespace kindwater
