/*
 * Presses Escape with various windows open to see which one closes, then with none open to see the
 * game ask before it quits. Windows come from the templates each test registers, and
 * Keyboard::Press runs the installed handler at once, so results are checked without running a
 * frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Keyboard.h"
#include "engine/core/Application.h"
#include "src/ui/framework/EscapeKey.h"
#include "tests/game/ui/framework/UIFixture.h"

namespace kindwater::uitest {
namespace {

class EscapeKeyTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // Handlers are global; clearing first ensures that the Escape handler is the one
        // answering.
        kw::Keyboard::Clear();
        EscapeKey::Install();
    }
    void TearDown() override {
        kw::Keyboard::Clear();
        UIFixture::TearDown();
    }
};

TEST_F(EscapeKeyTest, ClosesTheTopmostDismissableDialogFirst) {
    Template<AUI>(UIType::TypeModel);
    Template<BUI>(UIType::TypeModel, UIStackIndex::StackTop);
    Template<CUI>(UIType::TypeModelStay, UIStackIndex::StackTopTop);
    // Registered with the default type, which Escape passes over.
    Template<DUI>();
    // The lower dialog opens first and the staying window sits above both, so neither opening
    // order nor the top layer alone decides what closes.
    UIManager::OpenUI<AUI>();
    UIManager::OpenUI<BUI>();
    UIManager::OpenUI<CUI>();
    UIManager::OpenUI<DUI>();
    EXPECT_TRUE(kw::Keyboard::Press(kw::Key::Escape));
    EXPECT_FALSE(UIManager::CheckUI<BUI>()) << "the higher layer's dialog goes first";
    EXPECT_TRUE(UIManager::CheckUI<CUI>()) << "a window that must stay is never dismissed";
    kw::Keyboard::Press(kw::Key::Escape);
    EXPECT_FALSE(UIManager::CheckUI<AUI>());
    EXPECT_TRUE(UIManager::CheckUI<DUI>());
    EXPECT_FALSE(kw::Application::isQuitRequested());
}

TEST_F(EscapeKeyTest, WithNothingToCloseItAsksThenQuitsOnASecondPress) {
    kw::Keyboard::Press(kw::Key::Escape);
    EXPECT_FALSE(kw::Application::isQuitRequested());
    Frames(150);  // 2.5 s: the question has lapsed
    kw::Keyboard::Press(kw::Key::Escape);
    // The earlier question has lapsed, so this press counts as a first one and asks anew.
    EXPECT_FALSE(kw::Application::isQuitRequested());
    // One second later the question still stands, so the next press confirms it.
    Frames(60);
    kw::Keyboard::Press(kw::Key::Escape);
    EXPECT_TRUE(kw::Application::isQuitRequested());
}

}  // namespace
}  // namespace kindwater::uitest
