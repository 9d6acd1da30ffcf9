// Templates can carry every component of the list views, indicators, camera glue and scene
// behaviours: one object per component, with a field each, read through the game's registry.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/data/DocumentReader.h"
#include "engine/data/Registry.h"
#include "src/res/EffectHandler.h"
#include "src/scene/CamController.h"
#include "src/scene/Mover.h"
#include "src/ui/widgets/GroupIndexList.h"
#include "src/ui/widgets/InfiniteView.h"
#include "src/ui/widgets/RadarView.h"
#include "src/ui/widgets/TextSizeFitter.h"
#include "src/util/GetMD5.h"
#include "tests/support/GameTest.h"

namespace kindwater {
namespace {

// The test registers no component type itself and relies on this fixture for the game's registry.
class ComponentTemplatesTest : public kwtest::GameTest {};

TEST_F(ComponentTemplatesTest, EveryNewComponentReadsFromATemplate) {
    // The fitters sit beside a Text and the arrow beside an Image, in that order. A new component
    // gets its entry here, with a field where it has one to read.
    const std::string doc = R"({
      "name": "All", "rect": true,
      "children": [
        {"name": "List", "components": [{"type": "InfiniteView", "arrangement": "Vertical", "maxPerLine": 3}]},
        {"name": "Group", "components": [{"type": "GroupIndexList"}]},
        {"name": "Fit", "components": [{"type": "Text"}, {"type": "TextSizeFitter", "maxSize": 30, "minSize": 11},
                                       {"type": "TextVerticalSizeFitter"}]},
        {"name": "Bar", "components": [{"type": "ProgressBar"}]},
        {"name": "Radar", "components": [{"type": "RadarView", "values": [1, 0.5, 0.25], "isFill": false}]},
        {"name": "Stars", "components": [{"type": "StarList"}]},
        {"name": "Arrow", "components": [{"type": "Image"}, {"type": "UIArrow"}]},
        {"name": "Model", "components": [{"type": "ModelRotationView"}]},
        {"name": "Rig", "components": [{"type": "CamController", "CamLerp": 3}, {"type": "CameraRoot"},
                                       {"type": "CameraFeild", "ClampLength": 4}, {"type": "ETCGesture", "Speed": 2}]},
        {"name": "Scene", "components": [{"type": "LookAtCam"}, {"type": "FakeLight", "shadowHight": 1.5},
                                         {"type": "Mover", "moverType": "follow", "speed": 2}, {"type": "SelfDestroy"},
                                         {"type": "RandomAnimBlend", "blendCount": 3}, {"type": "ShaderRecoverMark"},
                                         {"type": "ModelFrame"}, {"type": "AnimEffectTest", "trigger": "Hit"},
                                         {"type": "Materials", "materials": [{"name": "Gray", "material": "System/Materials/Gray"}]},
                                         {"type": "EffectHandler", "Life": 2, "isFollow": true}, {"type": "GetMD5"}]}
      ]})";
    kw::GameObject* root = kw::DocumentReader::ReadObject(doc, "All.json", kw::Registry::Instance());
    ASSERT_NE(root, nullptr);
    // For components not looked up below, such as StarList and ModelFrame, this count is the one
    // check that they were read without complaint.
    EXPECT_EQ(log().Count(kw::LogLevel::Error), 0);
    auto* list = root->transform()->Find("List")->gameObject()->GetComponent<InfiniteView>();
    ASSERT_NE(list, nullptr);
    // The template holds the word "Vertical", so this covers the step from text to enum value as
    // well.
    EXPECT_EQ(list->arrangement, InfiniteView::Arrangement::Vertical);
    EXPECT_EQ(list->maxPerLine, 3);
    EXPECT_NE(root->transform()->Find("Group")->gameObject()->GetComponent<GroupIndexList>(), nullptr);
    EXPECT_EQ(root->transform()->Find("Fit")->gameObject()->GetComponent<TextSizeFitter>()->minSize, 11);
    // The three array entries 1, 0.5 and 0.25 must all arrive, the whole number among them
    // included.
    EXPECT_EQ(root->transform()->Find("Radar")->gameObject()->GetComponent<RadarView>()->values.size(), 3u);
    // The template writes a whole number, 3, which must be accepted for a float field.
    EXPECT_FLOAT_EQ(root->transform()->Find("Rig")->gameObject()->GetComponent<CamController>()->CamLerp, 3);
    kw::GameObject* scene = root->transform()->Find("Scene")->gameObject();
    // In the template the key "type" already names the component, so the mover's own type field is
    // filled from "moverType".
    EXPECT_EQ(scene->GetComponent<Mover>()->type, moverType::follow);
    // Written as the whole number 2 and read into a float, on an object that carries ten other
    // components as well.
    EXPECT_FLOAT_EQ(scene->GetComponent<EffectHandler>()->Life, 2);
    // GetMD5 is the last entry of the longest list, so finding it shows that reading went on to
    // the end.
    EXPECT_NE(scene->GetComponent<GetMD5>(), nullptr);
    // The test made this tree itself, so it removes it at once.
    kw::GameObject::DestroyImmediate(root);
}

}  // namespace
}  // namespace kindwater
