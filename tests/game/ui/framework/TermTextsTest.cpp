// Template texts whose strings are terms: translated when a window opens, again when the
// language changes, slots added later included, and never over what the window's code wrote.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/i18n/Localization.h"
#include "engine/ui/Text.h"
#include "src/gameplay/BagSlot.h"
#include "src/ui/framework/CommonGroup.h"
#include "tests/game/ui/framework/UIFixture.h"

namespace kindwater::uitest {
namespace {

class TermTextsTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // A small tab-separated table: the header names the term column and the languages, and
        // each row gives one term with its translations.
        ASSERT_TRUE(kw::Localization::LoadFromText("Term\tzh-CN\ten\tja\n"
                                                   "Hello\t你好\tHello!\tこんにちは\n"
                                                   "Bag.NumTip\t按住\tHold\t長押し\n"));
        kw::Localization::SetLanguage("zh-CN");
    }
    void TearDown() override {
        // The table and language are global, so they are dropped before the next test.
        kw::Localization::Reset();
        UIFixture::TearDown();
    }
    // Adds a text child under parent, which may be a template not yet opened. The string is stored
    // in the field directly, as the template's own content, whereas SetText below stands for a
    // write by the window's code.
    static kw::Text* AddText(kw::GameObject* parent, const std::string& name, const std::string& text) {
        kw::GameObject* go = kw::GameObject::CreateDetached(name, kw::TransformKind::Rect);
        go->transform()->SetParent(parent->transform(), false);
        auto* t = go->AddComponent<kw::Text>();
        t->text = text;
        return t;
    }
    // Returns null when the path or its text is missing. Paths start below the window's root, as
    // in "Frame/Greeting".
    static kw::Text* TextOf(UIBase* w, const std::string& path) {
        kw::Transform* t = w->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<kw::Text>() : nullptr;
    }
};

TEST_F(TermTextsTest, TermTextsFollowTheLanguageAndTheCodesOwnTextsStay) {
    // The texts are added to the template before OpenUI, since the window's translation starts
    // from the strings it finds on opening.
    kw::GameObject* tpl = Template<AUI>();
    kw::GameObject* frame = tpl->transform()->Find("Frame")->gameObject();
    AddText(frame, "Greeting", "Hello");
    AddText(frame, "Plain", "not a term");
    // Holds the same term as Greeting, so only the later write by code can explain why the two end
    // up different.
    AddText(frame, "Written", "Hello");
    kw::GameObject* hidden = kw::GameObject::CreateDetached("Hidden", kw::TransformKind::Rect);
    hidden->transform()->SetParent(frame->transform(), false);
    // Switched off to show that translation does not depend on a part being active.
    hidden->SetActive(false);
    AddText(hidden, "Inner", "Hello");

    AUI* w = UIManager::OpenUI<AUI>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TextOf(w, "Frame/Greeting")->text, "你好");
    EXPECT_EQ(TextOf(w, "Frame/Hidden/Inner")->text, "你好") << "inactive parts are translated too";
    EXPECT_EQ(TextOf(w, "Frame/Plain")->text, "not a term");

    // After this write the text no longer shows its translation, and language changes must leave
    // it alone.
    TextOf(w, "Frame/Written")->SetText("12 345");  // the window's code shows a number there
    kw::Localization::SetLanguage("en");
    EXPECT_EQ(TextOf(w, "Frame/Greeting")->text, "Hello!");
    EXPECT_EQ(TextOf(w, "Frame/Hidden/Inner")->text, "Hello!");
    EXPECT_EQ(TextOf(w, "Frame/Written")->text, "12 345");
    // The label now reads "Hello!", which is no term in the table, so it can reach Japanese only
    // if its original term was remembered.
    kw::Localization::SetLanguage("ja");
    EXPECT_EQ(TextOf(w, "Frame/Greeting")->text, "こんにちは");

    // Parked windows follow too, and come back in the new language.
    ui().CacheAllUI();
    // The language changes while the window is parked. The same pointer is used afterwards because
    // the window is brought back, not opened anew.
    kw::Localization::SetLanguage("en");
    ui().RecoverAllUI();
    EXPECT_EQ(TextOf(w, "Frame/Greeting")->text, "Hello!");
}

TEST_F(TermTextsTest, SlotsAddedToAWindowLaterAreTranslatedAndFollowTheLanguage) {
    kw::GameObject* tpl = Template<AUI>();
    kw::GameObject* list = kw::GameObject::CreateDetached("List", kw::TransformKind::Rect);
    // The empty list belongs to the template, so the opened window has a node to hang slots on.
    list->transform()->SetParent(tpl->transform()->Find("Frame"), false);
    AUI* w = UIManager::OpenUI<AUI>();
    ASSERT_NE(w, nullptr);

    CommonGroup group;
    group.Path = "System/Slot/BagSlot";
    group.Node = w->transform()->Find("Frame/List");
    // The window has already been translated by now, so the slot's text depends on being handled
    // when it is added.
    BagSlot* slot = group.AddSlot<BagSlot>();
    ASSERT_NE(slot, nullptr);
    ASSERT_TRUE(slot->NumTip);
    // The tip may be inactive, hence the search includes inactive children.
    kw::Text* hint = slot->NumTip->GetComponentInChildren<kw::Text>(true);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text, "按住");
    kw::Localization::SetLanguage("en");
    EXPECT_EQ(hint->text, "Hold");
}

}  // namespace
}  // namespace kindwater::uitest
