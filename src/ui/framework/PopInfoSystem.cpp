/*
 * Queues notices from two bus messages and keeps one display routine draining the queue. Both
 * observers end in Add, which stores the notice, opens PopInfoUI and starts ShowInfoList only if
 * none is running; a running one picks new entries out of List itself. OnStart subscribes to the
 * bus and OnDestroy undoes it.
 */
#include "src/ui/framework/PopInfoSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "src/msg/MsgDefine.h"
#include "src/msg/MsgManager.h"
#include "src/ui/framework/EventPasser.h"
#include "src/ui/framework/PopInfoUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {

void PopInfoSystem::OnStart() {
    MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO_TXT, MsgHandler(this, &PopInfoSystem::PopInfoByTxt));
    MsgManager::Instance()->AddObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(this, &PopInfoSystem::PopInfoBySprite));
}

PopInfoSystem::~PopInfoSystem() { OnDestroy(); }

void PopInfoSystem::OnDestroy() {
    if (!MsgManager::HasInstance()) return;
    MsgManager::Instance()->RemoveObserver(MsgDefine::INFO_SEND_POPINFO_TXT, MsgHandler(this, &PopInfoSystem::PopInfoByTxt));
    MsgManager::Instance()->RemoveObserver(MsgDefine::INFO_SEND_POPINFO, MsgHandler(this, &PopInfoSystem::PopInfoBySprite));
}

void PopInfoSystem::PopInfoByTxt(MsgData& data) { Add({data.type, data.msg1, {}}); }

void PopInfoSystem::PopInfoBySprite(MsgData& data) {
    PopInfoData notice{data.type, data.msg1, {}};
    if (kw::Sprite* icon = data.DataAs<kw::Sprite>()) notice.Icon = icon;
    Add(std::move(notice));
}

bool PopInfoSystem::Showing() const { return Coro && kw::RoutineScheduler::IsRunning(Coro); }

void PopInfoSystem::Add(PopInfoData notice) {
    // Queued before the window is opened, so a failed opening loses nothing: the entry stays in
    // List for the next display.
    List.push_back(std::move(notice));
    auto* ui = UIManager::OpenUI<PopInfoUI>();
    if (!ui) {
        kw::Log::Error("PopInfoUI could not be opened; the notice waits for the next one");
        return;
    }
    // A tap on Bg hides it while the window stays open, so a new notice turns it on again.
    if (ui->Bg) ui->Bg->gameObject()->SetActive(true);
    // A routine whose window was closed from outside (a scene change) never cleared its handle;
    // trusting it would leave every later notice waiting for nobody.
    if (Showing()) return;
    // The routine takes its batches from this system, so the link is set before it starts.
    // shared_from_this needs the system to be owned by a shared_ptr already.
    ui->SetUp(shared_from_this());
    Coro = ui->StartRoutine(ui->ShowInfoList());
}

}  // namespace kindwater
