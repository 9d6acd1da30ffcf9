#include "src/core/PlayerManager.h"

#include "engine/i18n/Localization.h"
#include "src/core/GameBase.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/save/AccountDataExtend.h"
#include "src/ui/framework/PopInfoSystem.h"

namespace kindwater {
namespace {

// Sent once start-up is over, so that the text is in the language of the account just loaded.
kw::Routine NoticeWhenReady(std::string term) {
    co_await kw::Until([] {
        GameBase* root = GameBase::Instance();
        return !root || root->IsReady();
    });
    MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, kw::Localization::Translate(term),
                                        eInfoType::bigError);
}

}  // namespace

kw::Routine PlayerManager::Init(kw::Component* host) {
    m_container = std::make_unique<Container>();
    m_container->AddAspect<PopInfoSystem>();
    OnStart(*m_container);
    // The save is read later in start-up; a player whose save did not decode is told so.
    kw::Ref<kw::Component> hostRef(host);
    AccountDataExtend::OnCorruptSave = [hostRef](const AccountDataExtend::CorruptSave& report) {
        std::string term = report.restoredFromBackup ? "Notice.SaveRestored" : "Notice.SaveCorrupt";
        if (kw::Component* h = hostRef.Get()) h->StartRoutine(NoticeWhenReady(std::move(term)));
        else MsgManager::Instance()->SendMessage(MsgDefine::INFO_SEND_POPINFO, kw::Localization::Translate(term),
                                                 eInfoType::bigError);
    };
    co_await Manager<PlayerManager>::Init(host);
}

}  // namespace kindwater
