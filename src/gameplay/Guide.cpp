/*
 * Steps a first-time player through the guide table, with Id as the current row. Highlight shows a
 * row's control on the overlay and listens for its press, which either calls Next at once or
 * starts the FreshTime countdown that Update runs down before calling Next. Next raises Id and
 * OnInvoke acts on the new step, until OnFirstRelease clears the account's first flag and closes
 * the overlay.
 */
#include "src/gameplay/Guide.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Button.h"
#include "src/config/ConfigManager.h"
#include "src/config/GuideCfg.h"
#include "src/core/GameBase.h"
#include "src/gameplay/GuideUI.h"
#include "src/gameplay/MainUI.h"
#include "src/ui/framework/UIManager.h"

namespace kindwater {
namespace {

const GuideCfg* Row(int32_t id) { return ConfigManager::GetConfigByID<GuideCfg>(std::to_string(id)); }

bool FirstPlay() {
    GameBase* root = GameBase::Instance();
    return root && root->Account && root->Account->first();
}

kw::Button* ButtonOf(kw::GameObject* go) {
    if (!go) return nullptr;
    if (auto* b = go->GetComponent<kw::Button>()) return b;
    return go->GetComponentInChildren<kw::Button>();
}

}  // namespace

void Guide::Awake() {
    if (!Main) Main = gameObject()->GetComponent<MainUI>();
}

void Guide::Start() {
    if (!Main) Main = UIManager::GetUI<MainUI>();
}

bool Guide::Running() const { return FirstPlay() && guideUI; }

void Guide::Update() {
    if (FreshTime <= 0) return;
    FreshTime -= kw::Time::deltaTime();
    if (FreshTime > 0) return;
    // While the main window is busy the step is held back and asked about again after 0.1 seconds.
    if (Main && Main->Busy()) {
        FreshTime = 0.1f;
        return;
    }
    FreshTime = 0;
    Next();
}

void Guide::ShowGuide() {
    if (!Main) Main = gameObject()->GetComponent<MainUI>();
    const GuideCfg* c = Row(Id);
    if (!c) return;
    Highlight(*c, c->GbName + "(Clone)", true);
}

void Guide::Next() {
    ++Id;
    OnInvoke();
}

void Guide::StartGuide() {
    if (FirstPlay()) Id = 1;
}

void Guide::OnInvoke() {
    const GuideCfg* c = Row(Id);
    if (!c) return;
    switch (Id) {
        // ShowGuide puts the first step on screen, so there is nothing to do for it here.
        case 1:
            return;
        case 2:
            // This step's object is looked up with "(Clone)" after its table name, and its press
            // goes through the countdown. Steps 3 and 4 use the bare name and advance at the
            // press.
            Highlight(*c, c->GbName + "(Clone)", true);
            return;
        case 3:
        case 4:
            Highlight(*c, c->GbName, false);
            return;
        default:
            // Only a row with an empty Next counts as the last step; other rows that get here do
            // nothing.
            if (!c->Next.empty()) return;
            if (GuideUI* ui = guideUI.Get()) {
                ui->CloseAll();
                kw::GameObject* hint = kw::GameObject::Find(c->GbName);
                ui->ShowAnimator(hint ? hint->transform() : nullptr);
                // The last step says what to do too, above the place to drag to: the bag the
                // drag starts from lies below it.
                if (ui->Tip) ui->Tip->SetText(kw::Localization::Translate(c->Desc));
                ui->ShowTipBy(hint ? dynamic_cast<kw::RectTransform*>(hint->transform()) : nullptr, true);
            }
            return;
    }
}

void Guide::Highlight(const GuideCfg& c, const std::string& name, bool waitForFlights) {
    kw::GameObject* target = kw::GameObject::Find(name);
    GuideUI* ui = guideUI.Get();
    if (!ui) ui = UIManager::OpenUI<GuideUI>();
    else UIManager::OpenUI<GuideUI>();  // back on top of whatever the last press opened
    guideUI = ui;
    if (!ui) return;
    if (ui->Tip) ui->Tip->SetText(kw::Localization::Translate(c.Desc));
    ui->SetUp(target ? dynamic_cast<kw::RectTransform*>(target->transform()) : nullptr);

    kw::Button* button = ButtonOf(target);
    // The control is already highlighted by now, but without a button no press can advance the
    // step.
    if (!button) return;
    // Each action belongs to its step: the same chest is pressed again later and must not skip
    // steps, and once the walk is over the actions do nothing.
    kw::Ref<Guide> self(this);
    const int32_t step = Id;
    // Shared by the listener's calls. On a waiting step Id stays the same until the countdown
    // ends, so a second press would pass the step check and restart the countdown without this
    // flag.
    auto done = std::make_shared<bool>(false);
    button->onClick.AddListener([self, step, waitForFlights, done] {
        Guide* g = self.Get();
        if (!g || *done || g->Id != step || !g->Running()) return;
        *done = true;
        if (waitForFlights) {
            g->FreshTime = 0.2f;
            if (GuideUI* ui = g->guideUI.Get()) ui->OpenMask();
        } else {
            g->Next();
        }
    });
}

void Guide::OnFirstRelease() {
    GameBase* root = GameBase::Instance();
    if (root && root->Account) root->Account->set_first(false);
    // A countdown left running would still call Next, which could open the overlay again after the
    // tutorial has ended.
    FreshTime = 0;
    if (guideUI) UIManager::CloseUI<GuideUI>();
    guideUI = nullptr;
}

}  // namespace kindwater
