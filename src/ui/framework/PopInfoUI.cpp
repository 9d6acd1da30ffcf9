/*
 * Shows queued notices in batches and closes the window once no more come. ShowInfoList drives it:
 * ShowList takes the whole queue from the system, spawns a pooled item for each notice with Delay
 * seconds after it, then waits QuietTime for new ones. Sys is a weak link, locked anew at each
 * use, so a system destroyed meanwhile ends the display instead of dangling.
 */
#include "src/ui/framework/PopInfoUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "src/res/PoolManager.h"
#include "src/ui/framework/EventPasser.h"
#include "src/ui/framework/PopInfoSystem.h"
#include "src/ui/framework/PopInfoUIItem.h"
#include "src/util/NodeUtils.h"

namespace kindwater {

void PopInfoUI::Awake() {
    UIBase::Awake();
    if (!Bg) return;
    // The listener holds a reference rather than a bare this, so a tap after the window is gone
    // does nothing.
    kw::Ref<PopInfoUI> self(this);
    Bg->action.AddListener([self] {
        PopInfoUI* ui = self.Get();
        if (!ui) return;
        ui->ClearItems();
        if (ui->Bg) ui->Bg->gameObject()->SetActive(false);
    });
}

void PopInfoUI::ClearItems() {
    for (PopInfoUIItem* item : gameObject()->GetComponentsInChildren<PopInfoUIItem>()) item->Delay = 0;
}

kw::Routine PopInfoUI::ShowInfoList() {
    co_await ShowList();
    // The handle is cleared before closing, so a later notice starts a new routine instead of
    // relying on this one.
    if (auto sys = Sys.lock()) sys->Coro = {};
    Close();
}

void PopInfoUI::BringToFront() {
    kw::Transform* parent = transform()->parent();
    if (!parent || parent->childCount() == 0) return;
    kw::Transform* last = parent->GetChild(parent->childCount() - 1);
    if (last == transform()) return;
    auto* lastCanvas = last->gameObject()->GetComponent<kw::Canvas>();
    // A last sibling at order 40 puts this window at 60; one without a canvas counts as 0.
    SetSortingOrder((lastCanvas ? lastCanvas->sortingOrder : 0) + 20);
    transform()->SetAsLastSibling();
}

kw::Routine PopInfoUI::ShowList() {
    // Notices that arrive while a batch is laid out, or during its quiet spell, make the next
    // batch of the same window.
    while (true) {
        BringToFront();
        std::vector<PopInfoData> batch;
        // The swap empties the shared queue at once: notices added during the waits below land in
        // List and cannot disturb the vector being walked.
        if (auto sys = Sys.lock()) batch.swap(sys->List);

        for (const PopInfoData& notice : batch) {
            SceneObjectPool* pool = PoolManager::Instance()->MessageTip.get();
            kw::GameObject* go = pool ? pool->Spawn(ItemPath) : nullptr;
            if (!go) {
                kw::Log::Error("PopInfoUI: no notice item from ", ItemPath);
            } else {
                kw::Transform* t = go->transform();
                NodeUtils::ResetParent(t, Node ? Node.Get() : transform());
                if (auto* item = go->GetComponent<PopInfoUIItem>()) item->SetUp(notice);
            }
            co_await kw::Seconds(Delay);
        }

        float timer = QuietTime;
        co_await kw::NextFrame();
        timer -= kw::Time::deltaTime();
        bool more = false;
        while (true) {
            auto sys = Sys.lock();
            if (!sys) co_return;
            if (!sys->List.empty()) {
                more = true;
                break;
            }
            // A drag that began over the notices keeps the window until it is let go: closing
            // it under the pointer would leave the dragged stack without its release.
            if (timer <= 0 && !(Bg && Bg->Relaying())) break;
            // The timer runs on below zero during a held drag, so the window closes at the first
            // check after release unless a notice has come.
            timer -= kw::Time::deltaTime();
            co_await kw::NextFrame();
        }
        if (!more) co_return;
    }
}

}  // namespace kindwater
