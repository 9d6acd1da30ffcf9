#pragma once
#include "engine/assets/Texture.h"  // Material.h needs it complete
#include "engine/assets/Material.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"

namespace kindwater {

// An arrow stretched from Start to End: its width is their distance, it turns toward End, and
// its material's "_Length" is the distance over 200 (so a tiled shaft keeps its pattern).
class UIArrow : public kw::Component {
public:
    kw::Ref<kw::RectTransform> m_rectTrans;
    kw::Ref<kw::Material> m_arrowMat;
    kw::Vec3 m_start;
    kw::Vec3 m_end;

    // Takes the rect and gives the image a material of its own, so arrows do not share a length.
    void Awake() override;
    kw::Vec3 Start() const { return m_start; }
    void Start(kw::Vec3 value);
    kw::Vec3 End() const { return m_end; }
    void End(kw::Vec3 value);
    void OnDestroy() override;

private:
    std::unique_ptr<kw::Material> m_ownMaterial;
};

}  // namespace kindwater
