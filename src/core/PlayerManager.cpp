#include "src/core/PlayerManager.h"

#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "src/core/GameBase.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/save/GameDataManager.h"
#include "src/ui/framework/PopInfoSystem.h"

namespace kindwater {
namespace {

// Sent once start-up is over, so that the text is in the language of the account just loaded.
kw::Routine NoticeWhenReady(std::string term) {
    co_await kw::Until([] {
        GameBase* root = GameBase::Instance();
        return !root || root->IsReady();
    });
    const std::string text = kw::Localization::Translate(term);
    kw::Log::Warning("Notice to the player: ", text);
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, text, eInfoType::bigError);
}

}  // namespace

kw::Routine PlayerManager::Init(kw::Component* host) {
    m_container = std::make_unique<Container>();
    m_container->AddAspect<PopInfoSystem>();
    OnStart(*m_container);
    // The save is read later in start-up and written every second after it: what the player
    // must hear about it (a damaged or missing save, a save that fails) comes as a notice.
    kw::Ref<kw::Component> hostRef(host);
    GameDataManager::OnSaveNotice = [hostRef](const std::string& term) {
        if (kw::Component* h = hostRef.Get()) h->StartRoutine(NoticeWhenReady(term));
        else MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, kw::Localization::Translate(term),
                                                 eInfoType::bigError);
    };
    co_await Manager<PlayerManager>::Init(host);
}

}  // namespace kindwater
