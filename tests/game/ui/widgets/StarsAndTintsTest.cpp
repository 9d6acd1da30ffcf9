/*
 * Checks how a star count becomes sprites on a row of images, and how grey and dark switch an
 * image's material and tint. Both tests build their images through one helper and use the shipped
 * data behind the GameTest fixture. The materials are shared between images and outlive any one of
 * them, so teardown drops them before the base fixture goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
#include "src/res/AtlasManager.h"
#include "src/ui/widgets/ImageExtensions.h"
#include "src/ui/widgets/StarList.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

// The shipped star sprites and the shipped "System/Material" table.
class StarsAndTintsTest : public kwtest::GameTest {
protected:
    void TearDown() override {
        ImageExtensions::ResetMaterials();
        GameTest::TearDown();
    }
    kw::Image* MakeImage(const std::string& name, kw::Transform* parent = nullptr) {
        return kw::GameObject::Create(name, parent, kw::TransformKind::Rect)->AddComponent<kw::Image>();
    }
};

TEST_F(StarsAndTintsTest, StarListShowsFullSetsInTheNextColour) {
    kw::GameObject* row = kw::GameObject::Create("Stars", nullptr, kw::TransformKind::Rect);
    // The images must exist before the StarList is added: it is expected to hold six stars
    // straight away, with none assigned by hand.
    for (int i = 0; i < 6; ++i) MakeImage("Star" + std::to_string(i), row->transform());
    auto* list = row->AddComponent<StarList>();
    ASSERT_EQ(list->stars.size(), 6u);
    kw::Sprite* gold = AtlasManager::GetSprite("Res/starGold");
    kw::Sprite* green = AtlasManager::GetSprite("Res/starGreen");
    kw::Sprite* pink = AtlasManager::GetSprite("Res/starPink");
    ASSERT_TRUE(gold && green && pink);
    // Stars beyond a full set of six recolour slots from the left. For 8, the 2 extra turn the
    // first two slots green and four stay gold; for 13, one slot is pink and five stay green.
    // Exact multiples of six show a single colour.
    struct Case {
        int n;
        std::vector<kw::Sprite*> shown;
    } cases[] = {
        {0, {}},
        {5, {gold, gold, gold, gold, gold}},
        {6, {gold, gold, gold, gold, gold, gold}},
        {8, {green, green, gold, gold, gold, gold}},
        {12, {green, green, green, green, green, green}},
        {13, {pink, green, green, green, green, green}},
        {18, {pink, pink, pink, pink, pink, pink}},
    };
    for (const Case& c : cases) {
        list->SetStar(c.n);
        std::vector<kw::Sprite*> shown;
        // Hidden slots are skipped, so the comparison also checks how many stars are visible: 5
        // must leave one slot inactive.
        for (auto& star : list->stars)
            if (star->gameObject()->activeSelf()) shown.push_back(star->sprite());
        EXPECT_EQ(shown, c.shown) << c.n << " stars";
    }
    // Three colours of six slots end at 18, so 25 must be reported.
    list->SetStar(25);
    EXPECT_TRUE(log().Contains(kw::LogLevel::Warning, "25 stars is out of 0..18"));
}

TEST_F(StarsAndTintsTest, GreyAndDarkImagesWearTheSharedMaterials) {
    kw::Image* image = MakeImage("Icon");
    EXPECT_FALSE(ImageExtensions::IsGray(image));
    ImageExtensions::SetGray(image, true);
    ASSERT_TRUE(image->material());
    EXPECT_TRUE(ImageExtensions::IsGray(image));
    EXPECT_FALSE(ImageExtensions::IsDark(image));
    EXPECT_EQ(image->EffectiveTint(), kw::Tint::Grey);

    // The image is still grey here; dark replaces grey rather than adding to it.
    ImageExtensions::SetDark(image, true);
    EXPECT_TRUE(ImageExtensions::IsDark(image));
    EXPECT_FALSE(ImageExtensions::IsGray(image));
    EXPECT_EQ(image->EffectiveTint(), kw::Tint::Dark);

    // Turning grey off removes the dark material too.
    ImageExtensions::SetGray(image, false);
    EXPECT_FALSE(image->material());
    EXPECT_EQ(image->EffectiveTint(), kw::Tint::Default);

    // Both images share one material each.
    kw::Image* other = MakeImage("Other");
    ImageExtensions::SetDark(image, true);
    ImageExtensions::SetDark(other, true);
    EXPECT_EQ(image->material(), other->material());
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
}

}  // namespace
}  // namespace kindwater
