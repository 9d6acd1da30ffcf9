// Every button and toggle of the shipped templates presses: each carries its press effect,
// but for a window's full-screen background catcher, which is no button a player sees.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Toggle.h"
#include "src/res/ResourceManager.h"
#include "src/ui/framework/UIBase.h"
#include "src/ui/widgets/UIButtonEffect.h"
#include "src/ui/widgets/UIToggleEffect.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

class TemplateButtonsTest : public kwtest::GameTest {};

// Walks every template under System, slots as well as windows, so a newly added one is covered
// without editing this test.
TEST_F(TemplateButtonsTest, EveryShippedButtonAndToggleHasItsPressEffect) {
    const std::filesystem::path root = kw::Application::resourcesPath();
    int buttons = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "System")) {
        // Templates only: a material (".mat.json") is no object tree.
        if (entry.path().extension() != ".json" || entry.path().stem().extension() == ".mat") continue;
        // Turns a file such as <root>/System/Slot/ChestSlot.json into "System/Slot/ChestSlot", the
        // form the loader takes: relative to the root, no extension, forward slashes on every
        // platform.
        std::string path = entry.path().lexically_relative(root).replace_extension().generic_string();
        kw::GameObject* go = ResourceManager::AllocObjectSync(path);
        ASSERT_NE(go, nullptr) << path;
        UIBase* window = go->GetComponent<UIBase>();
        // The argument true takes in inactive children, so buttons on hidden panels are checked as
        // well.
        for (kw::Button* b : go->GetComponentsInChildren<kw::Button>(true)) {
            // A template without a UIBase, such as a bare slot, leaves window null and has no
            // catcher to skip.
            if (window && b == window->BackgroundButton()) continue;
            ++buttons;
            EXPECT_NE(b->GetComponent<UIButtonEffect>(), nullptr) << path << ": " << b->gameObject()->name();
        }
        for (kw::Toggle* t : go->GetComponentsInChildren<kw::Toggle>(true))
            EXPECT_NE(t->GetComponent<UIToggleEffect>(), nullptr) << path << ": " << t->gameObject()->name();
        // The loop runs no frames, so each tree is destroyed on the spot before the next is
        // loaded.
        kw::GameObject::DestroyImmediate(go);
    }
    // With no templates found the loop would check nothing and still pass; this count rules that
    // out.
    EXPECT_GT(buttons, 0) << "the templates were found";
}

TEST_F(TemplateButtonsTest, AShippedButtonShrinksWhilePressed) {
    kw::GameObject* go = ResourceManager::AllocObjectSync("System/Slot/ChestSlot");
    ASSERT_NE(go, nullptr);
    auto* effect = go->GetComponentInChildren<UIButtonEffect>(true);
    ASSERT_NE(effect, nullptr);
    kw::PointerEventData e;
    effect->OnPointerDown(e);
    // Twelve frames at 1/60 s are 0.2 s, time enough for the scale to reach its end value.
    Frames(12);
    EXPECT_NEAR(effect->transform()->localScale().x, UIButtonEffect::PressedScale, 1e-3f);
    effect->OnPointerUp(e);
    Frames(12);
    EXPECT_NEAR(effect->transform()->localScale().x, 1.f, 1e-3f);
}

}  // namespace
}  // namespace kindwater
