#include "src/ui/framework/EscapeKey.h"

#include "engine/backend/Keyboard.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {
int g_handler = 0;
double g_askedAt = -1e9;

UIBase* TopModalWindow() {
    UIManager* ui = UIManager::Instance();
    for (int layer = static_cast<int>(ui->m_listUIStack.size()) - 1; layer >= 0; --layer) {
        const auto& ids = ui->m_listUIStack[static_cast<size_t>(layer)].m_UIList;
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            auto found = ui->m_idToInst.find(*it);
            if (found == ui->m_idToInst.end()) continue;
            UIBase* w = found->second.Get();
            // Only dismissable dialogs: a window that must stay (rewards, the tutorial) keeps Escape out.
            if (w && w->gameObject()->activeInHierarchy() && w->UIType == UIType::TypeModel) return w;
        }
    }
    return nullptr;
}
}  // namespace

void EscapeKey::Install() {
    if (g_handler) kw::Keyboard::RemoveHandler(g_handler);
    g_askedAt = -1e9;
    g_handler = kw::Keyboard::AddKeyDownHandler([](kw::Key key) { return key == kw::Key::Escape && Handle(); });
}

bool EscapeKey::Handle() {
    if (UIBase* top = TopModalWindow()) {
        top->Close();
        return true;
    }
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
