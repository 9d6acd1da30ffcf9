/*
 * Drives the window manager through its public calls and checks what a window ends up with:
 * sorting order, depth, visibility, background and lifetime. A test registers templates in UIList
 * first, then opens windows from them, because opening a name with no template fails. The open,
 * close and recover counts are kept by class name, so two instances of one class share a counter,
 * and the fixture clears them before a test. Order, visibility and registration are read right
 * after a call, while fades and destruction are read after Frames has let time pass.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Renderer.h"
#include "engine/assets/Font.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerInput.h"
#include "engine/ui/TextLabel.h"
#include "src/ui/framework/UIModelBG.h"
#include "tests/game/ui/framework/UIFixture.h"

namespace kindwater::uitest {
namespace {

class UIManagerTest : public UIFixture {
protected:
    template <class T>
    T* Open() {
        return UIManager::OpenUI<T>();
    }
    // Local z is enough to compare depths, as windows are direct children of the manager's canvas.
    static float Z(UIBase* w) { return w->transform()->localPosition().z; }
};

// Orders come from the position in the layer: 2000 for the lowest normal window, then 20 more per
// place. Raising a moves it to the end, so b and c each drop one place, from 2020 and 2040 to 2000
// and 2020, and a takes 2040.
TEST_F(UIManagerTest, OrdersClimbByTwentyAndReopeningRaisesToTheTop) {
    Template<AUI>();
    Template<BUI>();
    Template<CUI>();
    AUI* a = Open<AUI>();
    BUI* b = Open<BUI>();
    CUI* c = Open<CUI>();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(std::vector<int>({a->SortingOrder(), b->SortingOrder(), c->SortingOrder()}),
              std::vector<int>({2000, 2020, 2040}));
    EXPECT_EQ(a->transform()->parent(), ui().m_canvasTrans.Get());

    EXPECT_EQ(Open<AUI>(), a) << "an open window is only raised";
    EXPECT_EQ(std::vector<int>({b->SortingOrder(), c->SortingOrder(), a->SortingOrder()}),
              std::vector<int>({2000, 2020, 2040}));
    // Raising an open window must not run OnOpen a second time.
    EXPECT_EQ(calls()["AUI"].open, 1);
    // Index 1 is the normal layer, and its list holds window IDs from bottom to top.
    EXPECT_EQ(ui().m_listUIStack[1].m_UIList, (std::vector<uint32_t>{b->ID, c->ID, a->ID}));
    // A window keeps its ID when raised, so IDs tell the order of creation and not the order on
    // screen: a has the lower ID although it now lies above b.
    EXPECT_LT(a->ID, b->ID);
    EXPECT_EQ(a->abPath, "System/UI/AUI");
}

// Closing the lowest of three windows moves the two above it down one place, so b goes from 2020
// to 2000 and c from 2040 to 2020.
TEST_F(UIManagerTest, ClosingResortsFromTheClosedPositionAndRunsTheCloseActionOnce) {
    Template<AUI>();
    Template<BUI>();
    Template<CUI>();
    AUI* a = Open<AUI>();
    BUI* b = Open<BUI>();
    CUI* c = Open<CUI>();
    int actions = 0;
    a->CloseAction = [&] { ++actions; };
    // A Ref turns false once its object is destroyed. The raw pointer a cannot show that and must
    // not be read after the frame below.
    kw::Ref<AUI> aRef(a);

    UIManager::CloseUI<AUI>();
    EXPECT_EQ(b->SortingOrder(), 2000);
    EXPECT_EQ(c->SortingOrder(), 2020);
    EXPECT_FALSE(UIManager::CheckUI<AUI>());
    EXPECT_EQ(UIManager::GetUI<AUI>(), nullptr);
    EXPECT_EQ(calls()["AUI"].close, 1);
    EXPECT_EQ(actions, 1);
    Frames(1);
    EXPECT_FALSE(aRef) << "a plain window is destroyed at once";

    UIManager::CloseUI<AUI>();  // not open: nothing happens
    EXPECT_EQ(calls()["AUI"].close, 1);
    // Closing through the instance has to unregister the window just as closing by class does.
    // Nothing lies above c, so b keeps its order.
    c->Close();
    EXPECT_FALSE(UIManager::CheckUI<CUI>());
    EXPECT_EQ(b->SortingOrder(), 2000);
}

// From one layer to the next the base order rises by 1000 and the base depth falls by 5000, so a
// higher layer has both the larger order and the smaller z.
TEST_F(UIManagerTest, EachLayerHasItsBaseOrderAndDepth) {
    struct Case {
        UIStackIndex stack;
        int order;
        float z;
    };
    const Case cases[] = {{UIStackIndex::StackBottom, 1000, 5000},   {UIStackIndex::StackNormal, 2000, 0},
                          {UIStackIndex::StackTop, 3000, -5000},     {UIStackIndex::StackTopTop, 4000, -10000},
                          {UIStackIndex::StackSystem, 5000, -15000}};
    for (const Case& c : cases) {
        // The template is registered again under the same name for each layer. The window must be
        // closed at the end of the pass, or the next Open would just raise the old one in its old
        // layer.
        Template<AUI>(UIType::TypeNormal, c.stack);
        AUI* a = Open<AUI>();
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->SortingOrder(), c.order) << int(c.stack);
        EXPECT_FLOAT_EQ(Z(a), c.z) << int(c.stack);
        UIManager::CloseUI<AUI>();
    }
}

// A window's z is the layer's base, 0 here, minus the sum of zDeep of the windows below it; its
// own zDeep affects only those above. With 100, 50 and 10, c lies at -(100 + 50) = -150. Once a is
// raised, b is lowest at 0, c is at -50 and a at -(50 + 10) = -60.
TEST_F(UIManagerTest, DepthsStackByTheWindowsBelow) {
    Template<AUI>(UIType::TypeNormal, UIStackIndex::StackNormal, 100);
    Template<BUI>(UIType::TypeNormal, UIStackIndex::StackNormal, 50);
    Template<CUI>(UIType::TypeNormal, UIStackIndex::StackNormal, 10);
    AUI* a = Open<AUI>();
    BUI* b = Open<BUI>();
    EXPECT_FLOAT_EQ(Z(a), 0);
    EXPECT_FLOAT_EQ(Z(b), -100);
    CUI* c = Open<CUI>();
    EXPECT_FLOAT_EQ(Z(c), -150);
    Open<AUI>();  // raised: now above b and c
    EXPECT_FLOAT_EQ(Z(b), 0);
    EXPECT_FLOAT_EQ(Z(c), -50);
    EXPECT_FLOAT_EQ(Z(a), -60);
}

TEST_F(UIManagerTest, AFullScreenWindowHidesOnlyWhatLiesBelowItInItsLayer) {
    Template<AUI>();
    Template<BUI>();
    Template<CUI>(UIType::TypeFullScreen);
    Template<DUI>();
    Template<EUI>(UIType::TypeNormal, UIStackIndex::StackBottom);
    AUI* a = Open<AUI>();
    BUI* b = Open<BUI>();
    // The bottom layer sorts below the normal one, yet the full-screen window in the normal layer
    // must leave this window active.
    EUI* other = Open<EUI>();
    CUI* full = Open<CUI>();
    auto active = [](UIBase* w) { return w->gameObject()->activeSelf(); };
    EXPECT_FALSE(active(a));
    EXPECT_FALSE(active(b));
    EXPECT_TRUE(active(full));
    EXPECT_TRUE(active(other)) << "layers are independent";

    // A window opened over the full-screen one is shown without hiding it, and what lies below
    // stays hidden.
    DUI* d = Open<DUI>();
    EXPECT_TRUE(active(d));
    EXPECT_TRUE(active(full));
    EXPECT_FALSE(active(a));

    // With the full-screen window gone, the ones it had hidden become active again without being
    // reopened.
    UIManager::CloseUI<CUI>();
    EXPECT_TRUE(active(a));
    EXPECT_TRUE(active(b));
    EXPECT_TRUE(active(d));
}

TEST_F(UIManagerTest, NestedCanvasesKeepTheirOffsetsAndEffectsTakeTheWindowOrder) {
    kw::GameObject* t = Template<AUI>();
    kw::GameObject* inner = kw::GameObject::CreateDetached("Inner", kw::TransformKind::Rect);
    inner->transform()->SetParent(t->transform(), false);
    auto* innerCanvas = inner->AddComponent<kw::Canvas>();
    innerCanvas->overrideSorting = true;
    // This is an offset inside the window: the nested canvas gets the window's order plus 5, so
    // 2000 + 5 = 2005.
    innerCanvas->sortingOrder = 5;
    kw::GameObject* fx = kw::GameObject::CreateDetached("Fx");
    fx->transform()->SetParent(t->transform(), false);
    fx->AddComponent<kw::Renderer>();
    Template<BUI>();

    AUI* a = Open<AUI>();
    auto* canvas = a->gameObject()->GetComponent<kw::Canvas>();
    ASSERT_NE(canvas, nullptr) << "a window gets a canvas of its own";
    EXPECT_TRUE(canvas->overrideSorting);
    EXPECT_NE(a->gameObject()->GetComponent<kw::GraphicRaycaster>(), nullptr);
    // The lookup starts from the opened window, because innerCanvas belongs to the template, which
    // is a separate object.
    kw::Canvas* copy = a->transform()->Find("Inner")->gameObject()->GetComponent<kw::Canvas>();
    EXPECT_EQ(copy->sortingOrder, 2005);
    // A renderer takes the window's order as it is, whatever offsets the canvases beside it have.
    EXPECT_EQ(a->transform()->Find("Fx")->gameObject()->GetComponent<kw::Renderer>()->sortingOrder, 2000);

    // Opening b and then raising a moves a to the second place, 2020. The nested canvas must
    // follow from its original offset, 2020 + 5 = 2025; adding the new order to the earlier 2005
    // would give 4025.
    Open<BUI>();
    Open<AUI>();
    EXPECT_EQ(a->SortingOrder(), 2020);
    EXPECT_EQ(copy->sortingOrder, 2025);
}

TEST_F(UIManagerTest, ModalWindowsFadeInOverADimmedBackgroundThatClosesThem) {
    Template<AUI>(UIType::TypeModel);
    AUI* a = Open<AUI>();
    ASSERT_NE(a, nullptr);
    // The template had Frame as its sole child, so finding the background at index 0 shows that it
    // was put in ahead of the body.
    kw::Transform* bg = a->transform()->GetChild(0);
    ASSERT_EQ(bg->gameObject()->name(), "modelBG");
    auto* modelBG = bg->gameObject()->GetComponent<UIModelBG>();
    ASSERT_NE(modelBG, nullptr);
    auto* bgImage = bg->gameObject()->GetComponent<kw::Image>();
    auto* group = a->Frame()->gameObject()->GetComponent<kw::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // The body starts fully transparent in the same call that opens it, so it cannot flash up
    // before the fade begins.
    EXPECT_FLOAT_EQ(group->alpha, 0);
    Frames(7);  // 0.117 s
    EXPECT_FLOAT_EQ(group->alpha, 1);
    Frames(20);  // past 0.4 s
    EXPECT_NEAR(bgImage->color.a, 0.25f, 1e-4f);

    // A modal window outlives its closing by the length of the fade, so a Ref is needed to see
    // when it really goes.
    kw::Ref<AUI> fading(a);
    modelBG->OnClick();
    // The window leaves the registry and runs OnClose at the start of the fade-out, not at its
    // end. That is what allows the same class to be opened again straight away.
    EXPECT_FALSE(UIManager::CheckUI<AUI>());
    EXPECT_EQ(calls()["AUI"].close, 1);
    // The body stops taking input while it fades, so its controls cannot be used after OnClose has
    // run.
    EXPECT_FALSE(group->interactable);

    // Opened again during its fade-out: a second instance, while the first one still fades.
    AUI* again = Open<AUI>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, fading.Get());
    modelBG->OnClick();  // the fading window's background must not close the new one
    EXPECT_TRUE(UIManager::CheckUI<AUI>());
    Frames(6);  // 0.1 s
    EXPECT_TRUE(fading);
    // The background image belongs to the fading window, so it has to be read here, before the
    // next frames destroy it.
    EXPECT_NEAR(bgImage->color.a, 0, 1e-4f);
    Frames(7);  // past 0.2 s, and the frame that destroys it
    EXPECT_FALSE(fading);
    EXPECT_EQ(UIManager::GetUI<AUI>(), again);
}

TEST_F(UIManagerTest, AClickBesideAModalWindowsBodyClosesIt) {
    kw::Screen::SetSize(1080, 1920);
    auto* component = host->GetComponent<HostComponent>();
    // Init runs again because the manager was brought up in SetUp, before this screen size was
    // set; two frames let the routine finish.
    component->StartRoutine(ui().Init(component));
    Frames(2);
    kw::GameObject* t = Template<AUI>(UIType::TypeModel);
    auto* rect = t->transform()->AsRect();
    rect->SetAnchorMin({0, 0});
    rect->SetAnchorMax({1, 1});
    kw::Transform* frame = t->transform()->Find("Frame");
    frame->AsRect()->SetSizeDelta({400, 400});
    // The image gives the body a graphic for the pointer to hit, so that a click on it ends there
    // and does not reach the background.
    frame->gameObject()->AddComponent<kw::Image>();
    ASSERT_NE(Open<AUI>(), nullptr);
    // Thirty frames are 0.5 s, which is past the 0.4 s the background takes to fade in.
    Frames(30);

    // The whole click is queued before a single frame runs, so move, press and release are handled
    // in that order within it.
    auto click = [this](kw::Vec2 at) {
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Move, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Down, at, {}});
        kw::PointerInput::Queue({-1, kw::PointerSample::Phase::Up, at, {}});
        Frames(1);
    };
    click({540, 960});  // on the body
    EXPECT_TRUE(UIManager::CheckUI<AUI>());
    click({100, 100});  // on the dimmed background
    EXPECT_FALSE(UIManager::CheckUI<AUI>());
}

// A staying modal has the same modelBG as an ordinary one, but a click on it leaves the window
// open. A guide window has no CanvasGroup on its body, so closing it destroys it within one frame.
TEST_F(UIManagerTest, AStayingModalIgnoresClicksAndAGuideWindowGetsItsBackgroundWithoutFades) {
    Template<AUI>(UIType::TypeModelStay);
    Template<BUI>(UIType::TypeGuide);
    AUI* a = Open<AUI>();
    a->transform()->Find("modelBG")->gameObject()->GetComponent<UIModelBG>()->OnClick();
    EXPECT_TRUE(UIManager::CheckUI<AUI>());

    BUI* b = Open<BUI>();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform()->GetChild(0)->gameObject()->name(), "guideBG");
    EXPECT_EQ(b->Frame()->gameObject()->GetComponent<kw::CanvasGroup>(), nullptr);
    kw::Ref<BUI> ref(b);
    UIManager::CloseUI<BUI>();
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(UIManagerTest, CachingParksTheLowerLayersAndRecoveringBringsThemBack) {
    Template<AUI>(UIType::TypeNormal, UIStackIndex::StackBottom);
    Template<BUI>(UIType::TypeNormal, UIStackIndex::StackNormal);
    Template<CUI>(UIType::TypeNormal, UIStackIndex::StackTopTop);
    Template<DUI>(UIType::TypeNormal, UIStackIndex::StackSystem);
    AUI* a = Open<AUI>();
    BUI* b = Open<BUI>();
    CUI* c = Open<CUI>();
    DUI* d = Open<DUI>();

    ui().CacheAllUI();
    EXPECT_TRUE(ui().HasCachedUI);
    // The element type is spelled out because a, b and c point to different classes, and a bare
    // braced list could not deduce a common one.
    for (UIBase* w : std::vector<UIBase*>{a, b, c}) {
        EXPECT_FALSE(w->gameObject()->activeSelf()) << w->UIName();
        EXPECT_FALSE(ui().CheckUI(w->UIName())) << w->UIName();
    }
    // The system layer is left alone, so d stays registered and visible while the others are
    // parked.
    EXPECT_TRUE(UIManager::CheckUI<DUI>());
    EXPECT_TRUE(d->gameObject()->activeSelf());
    EXPECT_EQ(calls()["BUI"].close, 0) << "parking is not closing";

    ui().RecoverAllUI();
    EXPECT_FALSE(ui().HasCachedUI);
    for (UIBase* w : std::vector<UIBase*>{a, b, c}) {
        EXPECT_TRUE(w->gameObject()->activeSelf()) << w->UIName();
        // Recovering must bring back the same instance, not a new one made from the template.
        EXPECT_EQ(ui().GetUI(w->UIName()), w);
        EXPECT_EQ(calls()[w->UIName()].recover, 1);
    }
    // Windows return to the layer they came from: index 0 is the bottom layer and 3 is
    // StackTopTop.
    EXPECT_EQ(ui().m_listUIStack[0].m_UIList, std::vector<uint32_t>{a->ID});
    EXPECT_EQ(ui().m_listUIStack[3].m_UIList, std::vector<uint32_t>{c->ID});
    EXPECT_EQ(UIManager::GetUI<DUI>(), d);
}

TEST_F(UIManagerTest, ARecoveredWindowGivesWayToOneOpenedMeanwhile) {
    Template<AUI>();
    AUI* parked = Open<AUI>();
    kw::Ref<AUI> parkedRef(parked);
    ui().CacheAllUI();
    AUI* fresh = Open<AUI>();
    // A parked window no longer counts as open, so opening its class builds a second instance.
    ASSERT_NE(fresh, parked);
    ui().RecoverAllUI();
    // Both instances count under "AUI". The one close must be the parked window's, since fresh is
    // still the registered one.
    EXPECT_EQ(calls()["AUI"].close, 1);
    EXPECT_EQ(calls()["AUI"].recover, 0);
    EXPECT_EQ(UIManager::GetUI<AUI>(), fresh);
    Frames(1);
    EXPECT_FALSE(parkedRef);
}

// A modal window closed by itself fades for 0.2 s, but closing everything skips that and both
// windows are gone after one frame.
TEST_F(UIManagerTest, CloseAllClosesEveryWindowAtOnce) {
    Template<AUI>(UIType::TypeModel);
    Template<BUI>(UIType::TypeNormal, UIStackIndex::StackTop);
    kw::Ref<AUI> a(Open<AUI>());
    kw::Ref<BUI> b(Open<BUI>());
    ui().CloseAllUI();
    EXPECT_FALSE(UIManager::CheckUI<AUI>());
    EXPECT_FALSE(UIManager::CheckUI<BUI>());
    EXPECT_EQ(calls()["AUI"].close, 1);
    Frames(1);
    EXPECT_FALSE(a) << "no fade";
    EXPECT_FALSE(b);
    for (const UIStack& s : ui().m_listUIStack) EXPECT_TRUE(s.m_UIList.empty());
}

TEST_F(UIManagerTest, AWindowThatCannotBeMadeIsNeitherReturnedNorRegistered) {
    EXPECT_EQ(ui().OpenUI("NoSuchUI"), nullptr);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Error, "开启ui失败System/UI/NoSuchUI"));

    // This template exists but has no window component, so the failure comes later than for an
    // unknown name. Nothing may stay behind in the ID map or the layer lists.
    ui().UIList["Bare"] = kw::GameObject::CreateDetached("Bare", kw::TransformKind::Rect);
    EXPECT_EQ(ui().OpenUI("Bare"), nullptr);
    EXPECT_FALSE(ui().CheckUI("Bare"));
    EXPECT_TRUE(ui().m_idToInst.empty());
    for (const UIStack& s : ui().m_listUIStack) EXPECT_TRUE(s.m_UIList.empty());
}

TEST_F(UIManagerTest, TheScalerMatchesHeightOnlyForScreensWiderThanTheReference) {
    struct Case {
        int width, height;
        float match;
    };
    // Width over height is 0.5625, 0.75 and 0.625. Only 0.75 switches to matching the height, so
    // these cases place the limit between 0.625 and 0.75.
    for (const Case& c : {Case{1080, 1920, 0}, Case{1536, 2048, 1}, Case{1000, 1600, 0}}) {
        kw::Screen::SetSize(c.width, c.height);
        host->GetComponent<HostComponent>()->StartRoutine(ui().Init(host->GetComponent<HostComponent>()));
        Frames(2);
        ASSERT_NE(ui().Scaler(), nullptr);
        EXPECT_FLOAT_EQ(ui().Scaler()->matchWidthOrHeight, c.match) << c.width << "x" << c.height;
        // The message gives height before width, as in 1920/1080. The sizes differ between cases,
        // so a message from an earlier case cannot satisfy a later one.
        EXPECT_TRUE(log().Contains(kw::LogLevel::Info,
                                   "当前分辨率" + std::to_string(c.height) + "/" + std::to_string(c.width)));
    }
    EXPECT_NE(ui().UICamera(), nullptr);
}

TEST_F(UIManagerTest, PreloadedTemplatesAreUsedAndAnnounced) {
    bool done = false;
    UIManager::LoadUIByName("LoadingUI", [&] { done = true; });
    Frames(3);
    EXPECT_TRUE(done);
    EXPECT_TRUE(ui().UIList.count("LoadingUI"));
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "LoadingUI预加载完毕"));
    EXPECT_NE(ui().OpenUI("LoadingUI"), nullptr);

    bool waited = false;
    // The flag is passed as a parameter and not captured: the lambda object dies at the end of
    // this statement, and a coroutine resumed later would read its captures from freed memory. The
    // reference stays valid because waited outlives the frames run below.
    host->GetComponent<HostComponent>()->StartRoutine([](bool& flag) -> kw::Routine {
        co_await UIManager::LoadUICoroByName("UIModelBG");
        flag = true;
    }(waited));
    EXPECT_FALSE(waited) << "the answer comes in a later frame";
    Frames(3);
    EXPECT_TRUE(waited);
    EXPECT_TRUE(ui().UIList.count("UIModelBG"));

    UIManager::LoadUIByName("NoSuchUI", {});
    Frames(3);
    EXPECT_FALSE(ui().UIList.count("NoSuchUI")) << "an empty answer is not kept";
}

TEST_F(UIManagerTest, NumberFontsGoToEveryLabelButCustomOnes) {
    kw::GameObject* root = kw::GameObject::Create("Labels", nullptr, kw::TransformKind::Rect);
    auto* plain = kw::GameObject::Create("Plain", root->transform(), kw::TransformKind::Rect)->AddComponent<kw::TextLabel>();
    kw::GameObject* hidden = kw::GameObject::Create("Hidden", root->transform(), kw::TransformKind::Rect);
    auto* hiddenLabel = hidden->AddComponent<kw::TextLabel>();
    // An inactive label must get the font too, or it would show the old one when activated later.
    hidden->SetActive(false);
    kw::GameObject* custom = kw::GameObject::Create("Custom", root->transform(), kw::TransformKind::Rect);
    custom->SetTag("CustomFont");
    auto* customLabel = custom->AddComponent<kw::TextLabel>();
    customLabel->fontAsset.SetPath("Fonts/Mine");

    UIManager::SetTextFont(root, 1);
    EXPECT_EQ(plain->fontAsset.path(), "Fonts/PlayGold");
    EXPECT_EQ(hiddenLabel->fontAsset.path(), "Fonts/PlayGold");
    EXPECT_EQ(customLabel->fontAsset.path(), "Fonts/Mine");
    UIManager::SetTextFont(root, 0);
    EXPECT_EQ(plain->fontAsset.path(), "Fonts/PlayCombo");
    // An index with no font clears the path and does not keep the previous font; labels tagged
    // CustomFont are still left alone.
    UIManager::SetTextFont(root, 7);
    EXPECT_TRUE(plain->fontAsset.empty());
    EXPECT_EQ(customLabel->fontAsset.path(), "Fonts/Mine");
}

}  // namespace
}  // namespace kindwater::uitest
