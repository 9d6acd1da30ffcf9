/*
 * Ties the scene components, an enum and a value type to the string names under which documents
 * refer to them. An entry names a type and may chain Field calls, each pairing a key with a member
 * pointer, so a C++ member can be renamed without touching the key. RegisterSceneTypes only
 * describes types and creates no component. Changing a key here cuts it off from documents still
 * written with the old one.
 */
#include "src/scene/SceneTypes.h"

#include "engine/anim/StateMachineBehaviour.h"
#include "engine/data/Registry.h"
#include "src/res/EffectHandler.h"
#include "src/scene/AnimEffectTest.h"
#include "src/scene/AnimatorRandomParam.h"
#include "src/scene/CamController.h"
#include "src/scene/ComponentsShowcase.h"
#include "src/scene/CameraFeild.h"
#include "src/scene/CameraRoot.h"
#include "src/scene/ETCGesture.h"
#include "src/scene/FakeLight.h"
#include "src/scene/LookAtCam.h"
#include "src/scene/MaterialPair.h"
#include "src/scene/Materials.h"
#include "src/scene/ModelFrame.h"
#include "src/scene/Mover.h"
#include "src/scene/RandomAnimBlend.h"
#include "src/scene/SelfDestroy.h"
#include "src/scene/ShaderRecoverMark.h"
#include "src/util/GetMD5.h"

namespace kindwater {

void RegisterSceneTypes(kw::Registry& r) {
    r.Component<CamController>("CamController")
        .Field("Cam", &CamController::Cam)
        .Field("CamLerp", &CamController::CamLerp)
        .Field("Target", &CamController::Target);
    // With no Field calls, a document can name this component but finds no members to set through
    // this entry.
    r.Component<CameraRoot>("CameraRoot");
    r.Component<CameraFeild>("CameraFeild")
        .Field("ClampLength", &CameraFeild::ClampLength)
        .Field("Nodes", &CameraFeild::Nodes)
        .Field("PosFix", &CameraFeild::PosFix)
        .Field("CanMove", &CameraFeild::CanMove)
        .Field("MoveLerp", &CameraFeild::MoveLerp)
        .Field("MoveSpeed", &CameraFeild::MoveSpeed)
        .Field("CanChangeView", &CameraFeild::CanChangeView)
        .Field("WheelSpeed", &CameraFeild::WheelSpeed)
        .Field("ViewDistance", &CameraFeild::ViewDistance)
        .Field("ViewSize", &CameraFeild::ViewSize)
        .Field("HoriRotate", &CameraFeild::HoriRotate)
        .Field("DegreeXFeild", &CameraFeild::DegreeXFeild)
        .Field("RotaLerpSpeed", &CameraFeild::RotaLerpSpeed);
    r.Component<ETCGesture>("ETCGesture")
        .Field("Cam", &ETCGesture::Cam)
        .Field("Speed", &ETCGesture::Speed)
        .Field("GeSpeed", &ETCGesture::GeSpeed)
        .Field("PinchSpeed", &ETCGesture::PinchSpeed);
    // Neither target nor rela has a key here, so this entry gives documents no way to set them.
    r.Component<LookAtCam>("LookAtCam");
    r.Component<FakeLight>("FakeLight")
        .Field("shadowHight", &FakeLight::shadowHight)
        .Field("shadowColor", &FakeLight::shadowColor)
        .Field("shadowDir", &FakeLight::shadowDir);
    // The enum has an entry of its own that maps the names normal and follow to its values; the
    // moverType field below is of this type.
    r.Enum<moverType>("moverType").Value("normal", moverType::normal).Value("follow", moverType::follow);
    // turn has no key: Awake overwrites it with a value drawn from turnMin and turnMax, so a
    // stored one would be lost.
    r.Component<Mover>("Mover")
        // A component's "type" key names the component in documents: the mover's type is moverType.
        .Field("moverType", &Mover::type)
        .Field("speed", &Mover::speed)
        .Field("turnMin", &Mover::turnMin)
        .Field("turnMax", &Mover::turnMax)
        .Field("target", &Mover::target);
    r.Component<SelfDestroy>("SelfDestroy").Field("destroyLife", &SelfDestroy::destroyLife);
    // Registered through the static Register of StateMachineBehaviour rather than through r, with
    // a name and no fields.
    kw::StateMachineBehaviour::Register<AnimatorRandomParam>("AnimatorRandomParam");
    r.Component<RandomAnimBlend>("RandomAnimBlend")
        .Field("anim", &RandomAnimBlend::anim)
        .Field("blendCount", &RandomAnimBlend::blendCount);
    // A plain value, not a component: it is the element type of the materials list registered
    // next.
    r.Value<MaterialPair>("MaterialPair").Field("name", &MaterialPair::name).Field("material", &MaterialPair::material);
    // Only the list is a field; the map m_materialDict is derived from it by Setup.
    r.Component<Materials>("Materials").Field("materials", &Materials::materials);
    r.Component<ShaderRecoverMark>("ShaderRecoverMark");
    // models has no key, so this entry covers only the node and the model on show.
    r.Component<ModelFrame>("ModelFrame")
        .Field("NodeModel", &ModelFrame::NodeModel)
        .Field("ViewModel", &ModelFrame::ViewModel);
    r.Component<AnimEffectTest>("AnimEffectTest")
        .Field("animator", &AnimEffectTest::animator)
        .Field("trigger", &AnimEffectTest::trigger)
        .Field("index", &AnimEffectTest::index)
        .Field("Effect", &AnimEffectTest::Effect)
        .Field("Node", &AnimEffectTest::Node);
    r.Component<EffectHandler>("EffectHandler")
        .Field("isFollow", &EffectHandler::isFollow)
        .Field("FollowDelay", &EffectHandler::FollowDelay)
        .Field("Life", &EffectHandler::Life);
    r.Component<GetMD5>("GetMD5");
    r.Component<ComponentsShowcase>("ComponentsShowcase")
        .Field("List", &ComponentsShowcase::List)
        .Field("Bar", &ComponentsShowcase::Bar)
        .Field("Stars", &ComponentsShowcase::Stars)
        .Field("Arrow", &ComponentsShowcase::Arrow)
        .Field("GreyImage", &ComponentsShowcase::GreyImage)
        .Field("DarkImage", &ComponentsShowcase::DarkImage)
        .Field("BurstNode", &ComponentsShowcase::BurstNode)
        .Field("Runner", &ComponentsShowcase::Runner);
}

}  // namespace kindwater
