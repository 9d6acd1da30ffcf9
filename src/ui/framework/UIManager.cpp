/*
 * Creates, stacks, parks and closes windows. OpenUI looks a name up in m_typeToInst and, if it is
 * absent, has CreateUI build the window from a preloaded template or from the resources, before it
 * joins its layer's stack under its ID. Callers find windows by name and the stacks find them by
 * ID, so closing, parking and recovering must keep both maps and the stack lists in step. Init has
 * to run first, since it makes the UI root and gives each layer its base order, depth and parent.
 */
#include "src/ui/framework/UIManager.h"

#include <utility>

#include "engine/anim/Renderer.h"
#include "engine/assets/AssetCast.h"
#include "engine/assets/Font.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/data/Instantiate.h"
#include "engine/i18n/Localization.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "src/res/ResourceManager.h"
#include "src/ui/framework/UIModelBG.h"
#include "src/util/NodeUtils.h"

namespace kindwater {

namespace {

kw::CanvasGroup* GroupOf(kw::Transform* t) {
    auto* group = t->gameObject()->GetComponent<kw::CanvasGroup>();
    return group ? group : t->gameObject()->AddComponent<kw::CanvasGroup>();
}

bool IsModal(UIType type) { return type == UIType::TypeModel || type == UIType::TypeModelStay; }

}  // namespace

kw::Routine UIManager::Init(kw::Component* host) {
    // A new UI root means a new run: windows of an earlier root are gone with it.
    m_typeToInst.clear();
    // UIList and nextUIID are left alone, so preloaded templates stay usable and IDs go on
    // counting.
    m_idToInst.clear();
    m_uiCacheList.clear();
    HasCachedUI = false;
    for (UIStack& s : m_listUIStack) s.m_UIList.clear();
    // Windows open before the saved language is read follow it once it is.
    static const int languageListener = kw::Localization::AddChangeListener([] {
        // The static registers this listener once however often Init runs, so it looks the manager
        // up at call time instead of capturing one.
        if (HasInstance()) Instance()->TranslateAllUI();
    });
    (void)languageListener;

    kw::GameObject* root = ResourceManager::AllocObjectSync(UI_ROOT);
    if (root && host) root->transform()->SetParent(host->transform(), false);
    m_uiRoot = root;
    if (root) {
        m_camera = root->GetComponentInChildren<kw::Camera>(true);
        kw::Canvas* canvas = root->GetComponentInChildren<kw::Canvas>(true);
        m_canvas = canvas;
        m_canvasTrans = canvas ? canvas->transform() : nullptr;
    }

    const int height = kw::Screen::height(), width = kw::Screen::width();
    kw::Log::Info("当前分辨率", height, "/", width);
    // Before the backend has a screen, take the portrait the UI is drawn for.
    const float ratio = width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 1920.f / 1080.f;
    kw::Log::Info("比例", ratio);
    kw::CanvasScaler* scaler = Scaler();
    // A screen 1536 wide and 2048 high gives 1.33 and takes 1; 1080 by 1920 gives about 1.78 and
    // takes 0.
    if (ratio < 1.6f) {
        kw::Log::Info("调整为1");
        if (scaler) scaler->matchWidthOrHeight = 1;
    } else {
        kw::Log::Info("调整为0");
        if (scaler) scaler->matchWidthOrHeight = 0;
    }

    for (int i = 0; i < kUIStackCount; ++i) {
        UIStack& s = m_listUIStack[i];
        // Orders rise while depths fall: layer 0 gets 1000 and 5000, layer 1 gets 2000 and 0,
        // layer 2 gets 3000 and -5000.
        s.m_baseOrder = 1000 * (i + 1);
        s.m_baseZDeep = 5000.f - 5000.f * i;
        s.m_parentTrans = m_canvasTrans;
    }
    co_await Manager<UIManager>::Init(host);
}

kw::CanvasScaler* UIManager::Scaler() const {
    kw::GameObject* root = m_uiRoot.Get();
    return root ? root->GetComponentInChildren<kw::CanvasScaler>(true) : nullptr;
}

UIBase* UIManager::GetUI(const std::string& name) const {
    auto it = m_typeToInst.find(name);
    return it == m_typeToInst.end() ? nullptr : it->second.Get();
}

UIBase* UIManager::ById(uint32_t id) const {
    auto it = m_idToInst.find(id);
    return it == m_idToInst.end() ? nullptr : it->second.Get();
}

UIStack& UIManager::StackOf(const UIBase* ui) {
    int index = static_cast<int>(ui->UIStack);
    // An index outside the array falls back to the normal layer.
    if (index < 0 || index >= kUIStackCount) index = static_cast<int>(UIStackIndex::StackNormal);
    return m_listUIStack[index];
}

void UIManager::Resort(UIStack& stack, int p) {
    stack.Resort(p, [this](uint32_t id) { return ById(id); });
}

UIBase* UIManager::OpenUI(const std::string& name) {
    // A window that is already open is only raised; OnOpen runs for a newly created one alone.
    UIBase* ui = GetUI(name);
    if (!ui) {
        ui = CreateUI(name);
        if (!ui) return nullptr;
        kw::Ref<UIBase> created(ui);
        // Runs before OnOpen because the terms are read from the template strings, which OnOpen
        // may overwrite.
        ui->TranslateTerms();
        ui->OnOpen();
        // A window that closed itself while opening is not stacked.
        if (!created || GetUI(name) != ui) return nullptr;
    }
    UIStack& stack = StackOf(ui);
    const int p = stack.MoveToTop(ui->ID);
    // The ID has to be registered before Resort, which looks windows up through ById.
    if (p < 0) m_idToInst[ui->ID] = ui;
    Resort(stack, p);

    // Read after Resort, so the renderers under the window get the order of its new place.
    const int order = ui->SortingOrder();
    for (kw::Renderer* r : ui->gameObject()->GetComponentsInChildren<kw::Renderer>()) r->sortingOrder = order;
    return ui;
}

kw::GameObject* UIManager::AttachBackground(const char* path, const char* name, kw::GameObject* window) {
    kw::GameObject* bg = ResourceManager::AllocObjectSync(path);
    if (!bg) return nullptr;
    bg->SetName(name);
    NodeUtils::ResetParent(bg->transform(), window->transform());
    bg->transform()->SetAsFirstSibling();  // drawn under the window's body
    return bg;
}

UIBase* UIManager::CreateUI(const std::string& name) {
    const std::string path = UI_AB_NAME + name;
    kw::GameObject* go = nullptr;
    auto preloaded = UIList.find(name);
    // A preloaded template is copied, which leaves it ready for the next opening.
    if (preloaded != UIList.end() && preloaded->second) go = kw::Instantiate(preloaded->second.Get());
    else go = ResourceManager::AllocObjectSync(path);
    if (!go) {
        kw::Log::Error("开启ui失败", path);
        return nullptr;
    }
    UIBase* ui = go->GetComponent<UIBase>();
    if (!ui) {
        kw::Log::Error("开启ui失败", path, ": the template has no window component");
        kw::GameObject::DestroyImmediate(go);
        return nullptr;
    }
    ui->abPath = path;

    if (IsModal(ui->UIType)) {
        if (kw::GameObject* bg = AttachBackground(MODEL_BACKGROUND, "modelBG", go))
            if (auto* modelBG = bg->GetComponent<UIModelBG>()) modelBG->InitBG(ui, ui->UIType == UIType::TypeModel);
        // Fading the Frame alone keeps the background out of the fade; without a Frame the whole
        // window fades in.
        kw::Transform* body = ui->Frame() ? ui->Frame() : go->transform();
        kw::CanvasGroup* group = GroupOf(body);
        group->alpha = 0;
        kw::TweenSystem::ToField(group, &group->alpha, 1.f, 0.1f);
    } else if (ui->UIType == UIType::TypeGuide) {
        AttachBackground(GUIDE_BACKGROUND, "guideBG", go);
    }

    UIStack& stack = StackOf(ui);
    NodeUtils::ResetParent(go->transform(), stack.m_parentTrans.Get());
    if (kw::RectTransform* rt = go->transform()->AsRect()) rt->SetSizeDelta({0, 0});

    // Registered by name before OnOpen runs, so the window can already be found or closed from
    // there. The ID map follows in OpenUI, once the window is stacked.
    m_typeToInst[name] = ui;
    ui->ID = nextUIID++;
    return ui;
}

void UIManager::CloseUI(const std::string& name) {
    UIBase* ui = GetUI(name);
    if (!ui) return;
    UIStack& stack = StackOf(ui);
    // Unregistering comes first, so opening the same name during the fade builds a new window and
    // does not return the one going away.
    m_typeToInst.erase(name);
    m_idToInst.erase(ui->ID);
    const int p = stack.Remove(ui->ID);

    kw::GameObject* go = ui->gameObject();
    if (IsModal(ui->UIType)) {
        kw::Transform* body = ui->Frame() ? ui->Frame() : go->transform();
        kw::CanvasGroup* group = GroupOf(body);
        group->alpha = 1;
        // The controls stop responding while the window fades for 0.2 seconds.
        group->interactable = false;
        // The reference lets the callback notice that the object was destroyed before the fade
        // ended.
        kw::Ref<kw::GameObject> doomed(go);
        kw::TweenSystem::ToField(group, &group->alpha, 0.f, 0.2f).OnComplete([doomed] {
            if (kw::GameObject* g = doomed.Get()) kw::GameObject::Destroy(g);
        });
        if (kw::Transform* bg = go->transform()->Find("modelBG"))
            if (auto* img = bg->gameObject()->GetComponent<kw::Image>())
                kw::TweenSystem::ToField(img, &img->color.a, 0.f, 0.1f);
    } else {
        kw::GameObject::Destroy(go);
    }
    Resort(stack, p);
    // Called last, when the maps and the stack no longer hold the window, so a CloseAction may
    // open the same name again.
    ui->OnClose();
}

void UIManager::CloseAllUI() {
    // Iterates over a copy, because OnClose may run code that opens or closes windows and so
    // changes the map.
    auto open = m_typeToInst;
    for (auto& [name, ref] : open) {
        if (UIBase* ui = ref.Get()) {
            ui->OnClose();
            kw::GameObject::Destroy(ui->gameObject());
        }
    }
    m_typeToInst.clear();
    m_idToInst.clear();
    for (UIStack& s : m_listUIStack) s.m_UIList.clear();
}

void UIManager::CacheAllUI() {
    for (int i = 0; i < static_cast<int>(UIStackIndex::StackSystem); ++i) {
        UIStack& stack = m_listUIStack[i];
        for (uint32_t id : stack.m_UIList) {
            UIBase* ui = ById(id);
            if (!ui) continue;
            // Once parked, a window is not found by GetUI or CloseUI, and OpenUI would create a
            // second one of that name.
            ui->gameObject()->SetActive(false);
            m_uiCacheList.emplace_back(ui);
            auto it = m_typeToInst.find(ui->UIName());
            // The name is released only if it still belongs to this very window.
            if (it != m_typeToInst.end() && it->second.Get() == ui) m_typeToInst.erase(it);
            m_idToInst.erase(id);
        }
        stack.m_UIList.clear();
    }
    HasCachedUI = true;
}

void UIManager::RecoverAllUI() {
    // Takes the list out first, so window code called in the loop cannot change what is being
    // iterated.
    auto parked = std::move(m_uiCacheList);
    m_uiCacheList.clear();
    for (auto& ref : parked) {
        UIBase* ui = ref.Get();
        if (!ui) continue;
        // If the name was opened again in the meantime, the newer window stays and the parked one
        // is closed for good, its CloseAction included.
        if (GetUI(ui->UIName()) || ById(ui->ID)) {
            ui->OnClose();
            kw::GameObject::Destroy(ui->gameObject());
            continue;
        }
        m_typeToInst[ui->UIName()] = ui;
        m_idToInst[ui->ID] = ui;
        StackOf(ui).m_UIList.push_back(ui->ID);
        ui->OnRecover();
        ui->gameObject()->SetActive(true);
    }
    HasCachedUI = false;
}

void UIManager::TranslateAllUI() {
    // Parked windows are included, as RecoverAllUI does not translate them when they return.
    std::vector<kw::Ref<UIBase>> windows(m_uiCacheList);
    for (const auto& [name, ref] : m_typeToInst) windows.push_back(ref);
    for (const auto& ref : windows)
        if (UIBase* ui = ref.Get()) ui->TranslateTerms();
}

void UIManager::LoadUIByName(const std::string& name, std::function<void()> action) {
    ResourceManager::LoadPrefabAsync(UI_AB_NAME + name, [name, action = std::move(action)](kw::Object* asset) {
        // Answers come in a later frame; ask for the manager then rather than hold on to it.
        UIManager* self = Instance();
        // The first template stored under a name is kept; a repeated load does not replace it.
        if (auto* proto = kw::AssetCast<kw::GameObject>(asset); proto && !self->UIList.count(name))
            self->UIList[name] = proto;
        kw::Log::Warning(name, "预加载完毕");
        // Called even when the asset was not a usable template, so LoadUICoroByName stops waiting
        // in that case too.
        if (action) action();
    });
}

kw::Routine UIManager::LoadUICoroByName(std::string name) {
    // The flag is shared because the load callback may outlive this routine's own variables.
    auto done = std::make_shared<bool>(false);
    LoadUIByName(name, [done] { *done = true; });
    while (!*done) co_await kw::NextFrame();
}

void UIManager::SetTextFont(kw::GameObject* obj, int index) {
    if (!obj) return;
    const char* path = nullptr;
    if (index == 1) {
        // Loaded on first use and kept for later calls. If loading fails, path stays null and the
        // labels get an empty font path, as with any other index.
        if (!s_numComFont) s_numComFont = ResourceManager::LoadPrefabSync<kw::Font>(NumFontCommon);
        if (s_numComFont) path = NumFontCommon;
    } else if (index == 0) {
        if (!s_numResFont) s_numResFont = ResourceManager::LoadPrefabSync<kw::Font>(NumFontRes);
        if (s_numResFont) path = NumFontRes;
    }
    for (kw::TextLabel* label : obj->GetComponentsInChildren<kw::TextLabel>(true)) {
        if (label->gameObject()->CompareTag("CustomFont")) continue;
        label->fontAsset.SetPath(path ? path : "");
    }
}

}  // namespace kindwater
