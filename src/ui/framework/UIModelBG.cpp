#include "src/ui/framework/UIModelBG.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Image.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void UIModelBG::Start() {
    if (kw::Image* img = image.Get()) kw::TweenSystem::ToField(img, &img->color.a, 0.25f, 0.4f);
}

void UIModelBG::InitBG(UIBase* ui, bool clickClose) {
    m_ui = ui;
    m_clickClose = clickClose;
    if (kw::RectTransform* rt = transform()->AsRect()) {
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({1, 1});
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta({0, 0});
    }
}

void UIModelBG::OnClick() {
    if (!m_clickClose) return;
    UIBase* ui = m_ui.Get();
    // A window fading out is no longer registered; a second click must not close a newer
    // window of the same name.
    if (ui && UIManager::Instance()->GetUI(ui->UIName()) == ui) ui->Close();
}

void UIModelBG::OnPointerClick(kw::PointerEventData&) { OnClick(); }

}  // namespace kindwater
