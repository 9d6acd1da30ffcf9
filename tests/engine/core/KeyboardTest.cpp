/*
 * Checks how a key press travels through the registered handlers and what happens when none takes
 * it. Handlers are asked from newest to oldest until one returns true, and an Escape left over
 * becomes a quit request. Handlers and the quit flag are static state, so the fixture clears both
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Keyboard.h"
#include "engine/core/Application.h"

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        kw::Keyboard::Clear();
        kw::Application::ResetQuit();
    }
    void TearDown() override {
        kw::Keyboard::Clear();
        kw::Application::ResetQuit();
    }
};

TEST_F(KeyboardTest, EscapeWithNoHandlerAsksToQuit) {
    EXPECT_TRUE(kw::Keyboard::Press(kw::Key::Escape));
    EXPECT_TRUE(kw::Application::isQuitRequested());
}

TEST_F(KeyboardTest, NewestHandlerTakesTheKeyFirstAndEscapeThenStays) {
    std::vector<int> calls;
    kw::Keyboard::AddKeyDownHandler([&](kw::Key) { calls.push_back(1); return true; });
    const int second = kw::Keyboard::AddKeyDownHandler([&](kw::Key k) {
        calls.push_back(2);
        return k == kw::Key::Enter;  // passes Escape on
    });
    kw::Keyboard::Press(kw::Key::Enter);
    kw::Keyboard::Press(kw::Key::Escape);
    // Enter stops at handler 2. Escape is refused by 2 and taken by 1, which gives 2, 2, 1 and no
    // quit request.
    EXPECT_EQ(calls, (std::vector<int>{2, 2, 1}));
    EXPECT_FALSE(kw::Application::isQuitRequested());

    kw::Keyboard::RemoveHandler(second);
    calls.clear();
    kw::Keyboard::Press(kw::Key::Enter);
    EXPECT_EQ(calls, (std::vector<int>{1}));
}

TEST_F(KeyboardTest, AHandlerMayRemoveItselfWhilePressed) {
    int id = 0, runs = 0;
    // Captures id by reference because its value is known only once AddKeyDownHandler has
    // returned.
    id = kw::Keyboard::AddKeyDownHandler([&](kw::Key) {
        ++runs;
        kw::Keyboard::RemoveHandler(id);
        return true;
    });
    kw::Keyboard::Press(kw::Key::Space);
    kw::Keyboard::Press(kw::Key::Space);
    EXPECT_EQ(runs, 1);
}

}  // namespace
