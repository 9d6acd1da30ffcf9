#include "src/ui/framework/EscapeKey.h"

#include "engine/core/Keyboard.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/services/HouseAdNetwork.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/framework/UIManager.h"
#include "src/ui/framework/UIModelBG.h"

namespace kindwater {
namespace {
int g_handler = 0;
double g_askedAt = -1e9;

bool Usable(const kw::Button* b) { return b && b->isActiveAndEnabled() && b->IsInteractable(); }

// Does what a click on the background of the topmost window that such a click closes would
// do: a window's own background button, or else the dimmed background of a modal window. Windows
// that must stay (rewards) are passed over; the tutorial covers everything under it, so
// nothing below it is closed.
bool DismissTopWindow() {
    UIManager* ui = UIManager::Instance();
    for (int layer = static_cast<int>(ui->m_listUIStack.size()) - 1; layer >= 0; --layer) {
        const auto ids = ui->m_listUIStack[static_cast<size_t>(layer)].m_UIList;
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            auto found = ui->m_idToInst.find(*it);
            if (found == ui->m_idToInst.end()) continue;
            UIBase* w = found->second.Get();
            if (!w || !w->gameObject()->activeInHierarchy()) continue;
            if (w->UIType == UIType::TypeGuide) return false;
            // A window's own close control comes first: it may close a panel inside the
            // window (the credits over the settings) before the window itself.
            if (kw::Button* b = w->BackgroundButton(); Usable(b)) {
                b->onClick.Invoke();
                return true;
            }
            if (w->UIType == UIType::TypeModel) {
                kw::Transform* bg = w->transform()->Find("modelBG");
                UIModelBG* modelBG = bg ? bg->gameObject()->GetComponent<UIModelBG>() : nullptr;
                if (modelBG) modelBG->OnClick();
                else w->Close();
                return true;
            }
        }
    }
    return false;
}
}  // namespace

void EscapeKey::Install() {
    if (g_handler) kw::Keyboard::RemoveHandler(g_handler);
    g_askedAt = -1e9;
    g_handler = kw::Keyboard::AddKeyDownHandler([](kw::Key key) { return key == kw::Key::Escape && Handle(); });
}

bool EscapeKey::Handle() {
    // An advert lies above every window: Escape closes it as its close button does.
    if (kw::HouseAdView* advert = kw::HouseAdNetwork::Current()) {
        advert->Close();
        return true;
    }
    if (DismissTopWindow()) return true;
    const double now = kw::Time::unscaledTime();
    if (now - g_askedAt <= kConfirmSeconds) {
        kw::Log::Info("Escape pressed twice; quitting");
        kw::Application::Quit();
        return true;
    }
    g_askedAt = now;
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO,
                                        kw::Localization::Translate("Notice.PressAgainToQuit"), eInfoType::normal);
    return true;
}

}  // namespace kindwater
