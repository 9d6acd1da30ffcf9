#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Font.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/data/Registry.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "src/core/Manager.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/framework/UIStack.h"

namespace kindwater {

// Makes windows on demand (one per class), stacks them in five layers with their drawing
// orders and depths, hides what lies under full-screen windows, puts modal backgrounds
// behind modal ones and destroys windows when they close.
class UIManager : public Manager<UIManager> {
public:
    static constexpr const char* UI_ROOT = "System/UIRoot";
    static constexpr const char* UI_AB_NAME = "System/UI/";
    static constexpr const char* MODEL_BACKGROUND = "System/UI/UIModelBG";
    static constexpr const char* GUIDE_BACKGROUND = "System/UI/GuideBG";
    static constexpr const char* NumFontCommon = "Fonts/PlayGold";
    static constexpr const char* NumFontRes = "Fonts/PlayCombo";
    static constexpr int MAX_CANVAS_SORTING_ORDER = 20;

    static inline uint32_t nextUIID = 1;

    kw::Ref<kw::GameObject> m_uiRoot;
    kw::Ref<kw::Canvas> m_canvas;
    kw::Ref<kw::Transform> m_canvasTrans;
    kw::Ref<kw::Camera> m_camera;
    std::array<UIStack, kUIStackCount> m_listUIStack;
    std::map<std::string, kw::Ref<UIBase>> m_typeToInst;
    std::map<uint32_t, kw::Ref<UIBase>> m_idToInst;
    std::map<std::string, kw::Ref<kw::GameObject>> UIList;
    std::vector<kw::Ref<UIBase>> m_uiCacheList;
    bool HasCachedUI = false;

    // Builds the UI root under host and its five layers.
    kw::Routine Init(kw::Component* host) override;

    UIBase* OpenUI(const std::string& name);
    UIBase* GetUI(const std::string& name) const;
    bool CheckUI(const std::string& name) const { return GetUI(name) != nullptr; }
    void CloseUI(const std::string& name);
    void CloseAllUI();
    // Parks every window of the four lower layers, hidden and unregistered, until RecoverAllUI.
    void CacheAllUI();
    void RecoverAllUI();

    // Shows the term texts of every open and parked window again (the language changed).
    void TranslateAllUI();

    kw::Camera* UICamera() const { return m_camera.Get(); }
    kw::CanvasScaler* Scaler() const;

    // Gives every text-mesh label under obj (but those tagged "CustomFont") the number font:
    // 1 the common one, 0 the resource one, anything else none.
    static void SetTextFont(kw::GameObject* obj, int index);

    template <class T>
    static T* OpenUI() { return dynamic_cast<T*>(Instance()->OpenUI(kw::Registry::Instance().NameOf<T>())); }
    template <class T>
    static T* GetUI() { return dynamic_cast<T*>(Instance()->GetUI(kw::Registry::Instance().NameOf<T>())); }
    template <class T>
    static bool CheckUI() { return Instance()->CheckUI(kw::Registry::Instance().NameOf<T>()); }
    template <class T>
    static void CloseUI() { Instance()->CloseUI(kw::Registry::Instance().NameOf<T>()); }
    template <class T>
    static void LoadUI(std::function<void()> action = {}) { LoadUIByName(kw::Registry::Instance().NameOf<T>(), std::move(action)); }
    template <class T>
    static kw::Routine LoadUICoro() { return LoadUICoroByName(kw::Registry::Instance().NameOf<T>()); }

    static void LoadUIByName(const std::string& name, std::function<void()> action);
    static kw::Routine LoadUICoroByName(std::string name);

private:
    UIBase* CreateUI(const std::string& name);
    UIBase* ById(uint32_t id) const;
    UIStack& StackOf(const UIBase* ui);
    void Resort(UIStack& stack, int p);
    static kw::GameObject* AttachBackground(const char* path, const char* name, kw::GameObject* window);

    static inline kw::Ref<kw::Font> s_numComFont;
    static inline kw::Ref<kw::Font> s_numResFont;
};

}  // namespace kindwater
