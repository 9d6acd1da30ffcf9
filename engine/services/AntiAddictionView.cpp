/*
 * Builds the kit's two windows in code and handles the real-name form. Each Build function first
 * calls Overlay, which makes the canvas root and hands back the panel, then hangs labels, fields
 * and buttons on that panel and keeps in the view the widgets that are needed later. A press on
 * confirm goes to Confirm, which passes the typed text to AntiAddictionKit and writes the returned
 * fault into the window. Closing goes straight to the kit, and the stop window's button goes to
 * Application.
 */
#include "engine/services/AntiAddictionView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/services/AntiAddictionKit.h"
#include "engine/services/OverlayNodes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace kw {
namespace {

constexpr Color kBackdrop{0.05f, 0.06f, 0.07f, 0.9f};
constexpr Color kPanel = Color::FromRgba8(0xFA, 0xFA, 0xF7);
constexpr Color kInk = Color::FromRgba8(0x22, 0x22, 0x22);
constexpr Color kField = Color::FromRgba8(0xE9, 0xE9, 0xE4);
constexpr Color kFaultInk = Color::FromRgba8(0xC0, 0x30, 0x2A);
constexpr Color kTap = Color::FromRgba8(0x15, 0xB8, 0xB3);
constexpr Color kGrey = Color::FromRgba8(0x9A, 0x9A, 0x9A);


// Adds the Text to the node it is given, so the caller decides the placement and this sets only
// the look.
Text* Label(GameObject* go, int size, Color color, TextAnchor align, const std::string& text) {
    Text* t = go->AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = align;
    // Text lets presses through; otherwise a button's own label would catch them before the
    // button's image.
    t->raycastTarget = false;
    t->SetText(text);
    return t;
}

// Anchored to the bottom centre of the parent, so pos.y counts upwards from the panel's lower
// edge, unlike the titles and fields, which hang from the top with negative offsets.
Button* MakeButton(const char* name, Transform* parent, Vec2 pos, Vec2 size, Color color, const std::string& text) {
    GameObject* go = OverlayNode(name, parent, {0.5f, 0}, {0.5f, 0}, pos, size);
    // The image gives the button its colour and is the graphic a press lands on, since the label
    // ignores raycasts.
    go->AddComponent<Image>()->color = color;
    Label(OverlayNode("Label", go->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}), 44, Color::White(), TextAnchor::MiddleCenter, text);
    return go->AddComponent<Button>();
}

// Hangs from the top centre of the parent at offset y. With a height of 110, the two fields at
// -340 and -480 leave a gap of 30 between them; a taller field needs new offsets in BuildRealName.
InputField* MakeField(const char* name, Transform* parent, float y, const std::string& hint, int limit) {
    GameObject* go = OverlayNode(name, parent, {0.5f, 1}, {0.5f, 1}, {0, y}, {760, 110});
    go->AddComponent<Image>()->color = kField;
    auto* field = go->AddComponent<InputField>();
    field->characterLimit = limit;
    // The typed text and the hint are two separate labels over the same area, told apart by
    // colour; the InputField is given both.
    field->textComponent = Label(OverlayNode("Text", go->transform(), {0, 0}, {1, 1}, {0, 0}, {-40, 0}), 42, kInk,
                                 TextAnchor::MiddleLeft, "");
    field->placeholder = Label(OverlayNode("Placeholder", go->transform(), {0, 0}, {1, 1}, {0, 0}, {-40, 0}), 42, kGrey,
                               TextAnchor::MiddleLeft, hint);
    return field;
}

// The overlay: a canvas above everything with a backdrop that takes every press.
GameObject* Overlay(const char* name, Vec2 panelSize, Transform*& panel) {
    GameObject* root = GameObject::Create(name, nullptr, TransformKind::Rect);
    // The window has no parent and outlives scene loads, so a scene change cannot take it away.
    GameObject::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = AntiAddictionView::SortingOrder;
    auto* scaler = root->AddComponent<CanvasScaler>();
    // Height over width picks the side the scaler follows: 1080x1920 gives 1.78 and matches the
    // width (0), while 1536x2048 gives 1.33 and matches the height (1), so the tall panel still
    // fits on a squarer screen. A width of zero falls back to 16:9 instead of dividing by it.
    const float ratio = Screen::width() > 0 ? float(Screen::height()) / float(Screen::width()) : 16.f / 9.f;
    scaler->matchWidthOrHeight = ratio < 1.6f ? 1.f : 0.f;
    root->AddComponent<GraphicRaycaster>();
    // Made before the panel so that the panel, a later sibling, is drawn over it.
    OverlayNode("Backdrop", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0})->AddComponent<Image>()->color = kBackdrop;
    GameObject* p = OverlayNode("Panel", root->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, panelSize);
    p->AddComponent<Image>()->color = kPanel;
    panel = p->transform();
    return root;
}

// None maps to an empty string, so showing the result of a good submission also wipes an earlier
// message.
const char* FaultText(ResidentId::Fault fault) {
    switch (fault) {
        case ResidentId::Fault::None: return "";
        case ResidentId::Fault::Form: return "请填写姓名和 18 位身份证号码";
        case ResidentId::Fault::BirthDate: return "身份证号码中的出生日期不正确";
        case ResidentId::Fault::CheckCharacter: return "身份证号码校验位不正确，请检查";
    }
    // Reached only by a value outside the enumerators.
    return "";
}

}  // namespace

// Fills every field of the view except QuitBtn, which stays null. The widgets are children of the
// panel, while the view itself sits on the canvas root that outlives scene loads.
AntiAddictionView* AntiAddictionView::BuildRealName() {
    Transform* p = nullptr;
    GameObject* root = Overlay("AntiAddictionRealName", {900, 1000}, p);
    auto* view = root->AddComponent<AntiAddictionView>();
    Label(OverlayNode("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -90}, {800, 90}), 52, kInk, TextAnchor::MiddleCenter, "实名认证");
    Label(OverlayNode("Line", p, {0.5f, 1}, {0.5f, 1}, {0, -200}, {800, 110}), 34, kInk, TextAnchor::MiddleCenter,
          "根据国家相关规定，游戏用户需使用有效身份证件进行实名认证");
    view->NameInput = MakeField("Name", p, -340, "请输入真实姓名", 20);
    view->IdInput = MakeField("IdNumber", p, -480, "请输入 18 位身份证号码", 18);
    // Starts empty; Confirm fills it after a submission.
    view->Fault = Label(OverlayNode("Fault", p, {0.5f, 1}, {0.5f, 1}, {0, -590}, {800, 70}), 34, kFaultInk,
                        TextAnchor::MiddleCenter, "");
    view->ConfirmBtn = MakeButton("Confirm", p, {0, 260}, {520, 130}, kTap, "提交");
    view->CloseBtn = MakeButton("Close", p, {0, 110}, {520, 110}, kGrey, "关闭");
    // The listener holds a Ref instead of the bare pointer, so a press that arrives after the view
    // is destroyed finds null and does nothing.
    Ref<AntiAddictionView> self(view);
    view->ConfirmBtn->onClick.AddListener([self] { if (AntiAddictionView* v = self.Get()) v->Confirm(); });
    view->CloseBtn->onClick.AddListener([] { AntiAddictionKit::CloseRealName(); });
    return view;
}

// Sets only QuitBtn; the input fields, the fault line and the other buttons stay null, and there
// is no way to dismiss the window from within.
AntiAddictionView* AntiAddictionView::BuildStop() {
    Transform* p = nullptr;
    GameObject* root = Overlay("AntiAddictionStop", {900, 700}, p);
    auto* view = root->AddComponent<AntiAddictionView>();
    Label(OverlayNode("Title", p, {0.5f, 1}, {0.5f, 1}, {0, -90}, {800, 90}), 52, kInk, TextAnchor::MiddleCenter, "健康游戏提示");
    Label(OverlayNode("Line", p, {0.5f, 1}, {0.5f, 1}, {0, -270}, {800, 220}), 38, kInk, TextAnchor::MiddleCenter,
          "今日可游戏时段已结束。未成年人仅可在周五、周六、周日和法定节假日 20:00 至 21:00 进行游戏。");
    view->QuitBtn = MakeButton("Quit", p, {0, 110}, {520, 130}, kTap, "退出游戏");
    view->QuitBtn->onClick.AddListener([] { Application::Quit(); });
    return view;
}

// Reads both fields, where a missing one counts as empty text, and submits them together. The view
// is looked up again through self after the call, because it may have been destroyed during the
// submission and its members must not be touched then.
void AntiAddictionView::Confirm() {
    const std::string name = NameInput ? NameInput->text() : std::string();
    const std::string number = IdInput ? IdInput->text() : std::string();
    Ref<AntiAddictionView> self(this);
    const ResidentId::Fault fault = AntiAddictionKit::SubmitRealName(name, number);
    if (AntiAddictionView* v = self.Get(); v && v->Fault) v->Fault->SetText(FaultText(fault));
}

}  // namespace kw
