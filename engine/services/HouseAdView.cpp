/*
 * Draws a full-screen advert overlay from code and runs its countdown to the reward. Build lays
 * out the nodes, keeps the advert, the time and the listener on a component of the root object,
 * and wires the two buttons to Close and Click. Update then takes frame time off m_left until the
 * reward is earned, and Close destroys the root with everything under it. Two flags order the
 * reports: m_completed lets the reward be told once, and m_closed makes a close and a teardown
 * exclude each other, so the listener hears closed or lost but not both.
 */
#include "engine/services/HouseAdView.h"

#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/i18n/Localization.h"
#include "engine/services/OverlayNodes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kw {
namespace {

constexpr Color kBackdrop{0.06f, 0.07f, 0.08f, 0.94f};
constexpr Color kPanel = Color::FromRgba8(0xF3, 0xEB, 0xDD);
constexpr Color kInk = Color::FromRgba8(0x3A, 0x2E, 0x22);
constexpr Color kJade = Color::FromRgba8(0x2F, 0x6F, 0x62);
constexpr Color kGold = Color::FromRgba8(0x8A, 0x5A, 0x12);


Text* Label(GameObject* go, int size, Color color, TextAnchor align, FontStyle style = FontStyle::Normal) {
    Text* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    t->fontStyle = style;
    // Text takes no presses itself, so a tap on the close button's caption lands on the button's
    // own image.
    t->raycastTarget = false;
    return t;
}

std::string Tr(const char* term) { return Localization::Translate(term); }

}  // namespace

HouseAdView* HouseAdView::Build(const HouseAdvert& advert, float seconds, bool testAdvert, Listener listener) {
    GameObject* root = GameObject::Create("HouseAdvert", nullptr, TransformKind::Rect);
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = SortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Portrait phones match width; squarer screens match height, so the panel always fits.
    const float ratio = Screen::width() > 0 ? float(Screen::height()) / float(Screen::width()) : 16.f / 9.f;
    // 0 matches width and 1 matches height: 1080x1920 gives 1.78 and matches width, 1536x2048
    // gives 1.33 and matches height. A screen width of zero falls back to 16:9, which counts as a
    // phone.
    scaler->matchWidthOrHeight = ratio < 1.6f ? 1.f : 0.f;
    root->AddComponent<GraphicRaycaster>();

    // The backdrop takes every press, so nothing under the advert reacts while it shows.
    GameObject* back = OverlayNode("Backdrop", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    back->AddComponent<Image>()->color = kBackdrop;

    GameObject* panel = OverlayNode("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {960, 1560});
    panel->AddComponent<Image>()->color = kPanel;
    Transform* p = panel->transform();

    // The view sits on the root, not on the panel, because Close destroys the object that owns the
    // component and the backdrop has to go with it.
    auto* view = root->AddComponent<HouseAdView>();
    view->m_advert = advert;
    view->m_listener = std::move(listener);
    view->m_left = seconds;

    view->Badge = Label(OverlayNode("Badge", p, {0, 1}, {0, 1}, {210, -60}, {360, 70}), 34, kGold, TextAnchor::MiddleLeft,
                        FontStyle::Bold);
    view->Badge->SetText(testAdvert ? Tr("Ads.TestAdvert") : Tr("Ads.Sponsored"));
    view->Countdown = Label(OverlayNode("Countdown", p, {1, 1}, {1, 1}, {-250, -60}, {460, 70}), 36, kInk,
                            TextAnchor::MiddleRight, FontStyle::Bold);

    GameObject* picture = OverlayNode("Picture", p, {0.5f, 1}, {0.5f, 1}, {0, -580}, {880, 880});
    view->Picture = picture->AddComponent<Image>();
    view->Picture->preserveAspect = true;
    // A reference that does not load, or loads as something other than a sprite, leaves the image
    // without a picture; the overlay is still built and can still be closed.
    if (auto* sprite = dynamic_cast<Sprite*>(Resources::LoadReference(advert.picture))) view->Picture->SetSprite(sprite);
    view->AdvertBtn = picture->AddComponent<Button>();

    view->Line = Label(OverlayNode("Line", p, {0.5f, 0}, {0.5f, 0}, {0, 430}, {860, 260}), 44, kInk, TextAnchor::MiddleCenter);
    view->Line->SetText(Tr(advert.line.c_str()));

    GameObject* close = OverlayNode("Close", p, {0.5f, 0}, {0.5f, 0}, {0, 150}, {480, 140});
    close->AddComponent<Image>()->color = kJade;
    view->CloseBtn = close->AddComponent<Button>();
    Label(OverlayNode("Label", close->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), 44, Color::White(), TextAnchor::MiddleCenter,
          FontStyle::Bold)
        ->SetText(Tr("Ads.Close"));

    // The handlers hold a Ref and test it on each press instead of capturing the raw pointer, so a
    // press that arrives after the view is gone does nothing.
    Ref<HouseAdView> self(view);
    view->CloseBtn->onClick.AddListener([self] { if (HouseAdView* v = self.Get()) v->Close(); });
    view->AdvertBtn->onClick.AddListener([self] { if (HouseAdView* v = self.Get()) v->Click(); });
    // Fills in the text before the first Update; it needs Countdown and m_left, so it comes after
    // both are set.
    view->ShowCountdown();
    return view;
}

void HouseAdView::ShowCountdown() {
    if (!Countdown) return;
    if (m_completed) {
        Countdown->SetText(Tr("Ads.RewardEarned"));
        return;
    }
    std::string text = Tr("Ads.RewardIn");
    // Rounded up, so 14.2 shows 15 and 0.3 still shows 1; 0 is not shown while time remains. A
    // negative time is raised to 0 first.
    const std::string n = std::to_string(static_cast<int>(std::ceil(std::max(0.f, m_left))));
    // The number replaces the first "{0}" of the translation; a translation without that mark gets
    // the number appended after a space.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, n);
    else text += " " + n;
    Countdown->SetText(text);
}

void HouseAdView::Start() {
    if (m_listener.shown) m_listener.shown();
}

void HouseAdView::Update() {
    if (m_completed || m_closed) return;
    m_left -= Time::deltaTime();
    if (m_left <= 0) {
        m_left = 0;
        // Set before the listener is called, so a handler that closes the view from inside
        // completed gets closed(true).
        m_completed = true;
        ShowCountdown();
        if (m_listener.completed) m_listener.completed();
        return;
    }
    ShowCountdown();
}

void HouseAdView::Close() {
    if (m_closed) return;
    // Must be set before Destroy: OnDestroy reads it to tell this close from a teardown, and a
    // second press returns at the check above. The listener is told false when the player leaves
    // before the countdown ends.
    m_closed = true;
    GameObject::Destroy(gameObject());
    if (m_listener.closed) m_listener.closed(m_completed);
}

// A tap on the picture neither closes the advert nor stops the countdown, and repeated taps are
// each reported until the close.
void HouseAdView::Click() {
    if (!m_closed && m_listener.clicked) m_listener.clicked();
}

void HouseAdView::OnDestroy() {
    if (m_closed) return;
    m_closed = true;
    if (m_listener.lost) m_listener.lost();
}

}  // namespace kw
