#pragma once
#include <map>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/data/Registry.h"
#include "src/ui/framework/UIManager.h"
#include "tests/support/GameTest.h"

namespace kindwater::uitest {

// What the windows of a test went through, by class name.
struct Calls {
    int open = 0, close = 0, recover = 0;
};
inline std::map<std::string, Calls>& calls() {
    static std::map<std::string, Calls> c;
    return c;
}

template <class Self>
struct Probe : UIBase {
    void OnOpen() override { ++calls()[UIName()].open; }
    void OnRecover() override { ++calls()[UIName()].recover; }
    void OnClose() override {
        ++calls()[UIName()].close;
        UIBase::OnClose();
    }
};
struct AUI : Probe<AUI> {};
struct BUI : Probe<BUI> {};
struct CUI : Probe<CUI> {};
struct DUI : Probe<DUI> {};
struct EUI : Probe<EUI> {};

// The window manager brought up on a host of its own, with the shipped UI root and
// backgrounds; test windows come from templates built in code and handed over as preloaded.
class UIFixture : public kwtest::GameTest {
protected:
    void SetUp() override {
        kwtest::GameTest::SetUp();
        calls().clear();
        auto& r = kw::Registry::Instance();
        r.Component<AUI>("AUI", kw::Base<UIBase>{});
        r.Component<BUI>("BUI", kw::Base<UIBase>{});
        r.Component<CUI>("CUI", kw::Base<UIBase>{});
        r.Component<DUI>("DUI", kw::Base<UIBase>{});
        r.Component<EUI>("EUI", kw::Base<UIBase>{});
        UIManager::ResetInstance();
        host = kw::GameObject::Create("Host");
        kw::GameObject::DontDestroyOnLoad(host);
        auto* component = host->AddComponent<HostComponent>();
        component->StartRoutine(ui().Init(component));
        Frames(2);
    }

    struct HostComponent : kw::Component {};

    static UIManager& ui() { return *UIManager::Instance(); }

    // A window template named after T with a "Frame" body.
    template <class T>
    kw::GameObject* Template(UIType type = UIType::TypeNormal, UIStackIndex stack = UIStackIndex::StackNormal,
                             float zDeep = 0) {
        const std::string name = kw::Registry::Instance().NameOf<T>();
        kw::GameObject* root = kw::GameObject::CreateDetached(name, kw::TransformKind::Rect);
        T* window = root->AddComponent<T>();
        window->UIType = type;
        window->UIStack = stack;
        window->zDeep = zDeep;
        kw::GameObject* frame = kw::GameObject::CreateDetached("Frame", kw::TransformKind::Rect);
        frame->transform()->SetParent(root->transform(), false);
        ui().UIList[name] = root;
        return root;
    }

    kw::GameObject* host = nullptr;
};

}  // namespace kindwater::uitest
