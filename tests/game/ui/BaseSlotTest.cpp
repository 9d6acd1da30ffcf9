/*
 * Checks that slots made from one template get separate labels and buttons, and that a cleared
 * group hands its slots out again instead of making new ones.
 */
#include "src/ui/framework/BaseSlot.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "src/ui/framework/CommonGroup.h"
#include "tests/game/res/PoolTestSupport.h"

namespace kindwater {
namespace {

class BaseSlotTest : public kwtest::FrameworkAssetsTest {};

TEST_F(BaseSlotTest, EachSlotOfAGroupHasItsOwnLabelAndButton) {
    kw::GameObject* content = kw::GameObject::Create("Content", nullptr, kw::TransformKind::Rect);
    CommonGroup group;
    group.Path = "Slots/TextSlot";
    group.Node = content->transform();

    BaseSlot* first = group.AddSlot<BaseSlot>();
    BaseSlot* second = group.AddSlot<BaseSlot>();
    ASSERT_TRUE(first && second);
    for (BaseSlot* slot : {first, second}) {
        ASSERT_TRUE(slot->Value) << "the label reference of the template";
        ASSERT_TRUE(slot->Btn);
        EXPECT_TRUE(slot->Value->transform()->IsChildOf(slot->transform()));
        EXPECT_EQ(slot->Btn->gameObject(), slot->gameObject());
        EXPECT_EQ(slot->Value->text, "?");
    }
    // A label shared between slots would show the last text written in both of them.
    EXPECT_NE(first->Value.Get(), second->Value.Get());

    // A reused slot comes back as it was left: the caller resets what it shows.
    second->Value->SetText("A street stall");
    // Clear keeps the slots for reuse, and the next AddSlot returns the one added last, here
    // second.
    group.Clear();
    BaseSlot* reused = group.AddSlot<BaseSlot>();
    EXPECT_EQ(reused, second);
    EXPECT_EQ(reused->Value->text, "A street stall");
    // The list holds the slots in use, so first is left out.
    EXPECT_EQ(group.Slots<BaseSlot>(), (std::vector<BaseSlot*>{second}));
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

}  // namespace
}  // namespace kindwater
