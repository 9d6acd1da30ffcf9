/*
 * Show fills the banner and sets its time to 3 seconds, which Update runs down by frame time until
 * the window closes itself; null means it could not be opened.
 */
#include "src/gameplay/BannerUI.h"

#include "engine/core/Time.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

BannerUI* BannerUI::Show(const std::string& text, bool good) {
    BannerUI* ui = UIManager::OpenUI<BannerUI>();
    if (!ui) return nullptr;
    ui->m_text = text;
    ui->m_left = kSeconds;
    if (ui->Line) ui->Line->SetText(text);
    if (ui->Good) ui->Good->SetActive(good);
    if (ui->Bad) ui->Bad->SetActive(!good);
    return ui;
}

void BannerUI::Update() {
    m_left -= kw::Time::deltaTime();
    if (m_left <= 0) Close();
}

}  // namespace kindwater
