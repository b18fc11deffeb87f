#include "content/SkydiveRig.hpp"

#include "content/Layers.hpp"
#include "content/Widgets.hpp"
#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/AudioSource.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/TiltControl.hpp"
#include "platform/input/TouchPad.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SceneEvent.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/names/BattleRoyale.hpp"
#include "shared/names/Sounds.hpp"
#include "skydive/SkyDiver.hpp"
#include "skydive/SkyDiverHelicopter.hpp"
#include "skydive/SkyDiverUI.hpp"

#include <cmath>
#include <glm/trigonometric.hpp>
#include <string>

namespace dz::content {

namespace {

namespace br = names::battle_royale;

constexpr glm::vec3 kPad{-150.0f, 0.0f, -150.0f};

// The skydiver sits in the right-hand door facing out, and leaves the helicopter along the way it faces. An
// unsteered parachute still drifts forward, so the way the skydiver faces at the jump decides where it lands:
// each drop point turns the helicopter so that the seat, not the nose, faces the map centre. The seat and the
// drop points take their yaw from this one constant so that they cannot disagree.
constexpr float kSeatYaw = 90.0f;

// Six drop points between 150 and 250 above the ground, spread so that any of them leaves a glide to the
// middle of the map.
constexpr glm::vec3 kDropPoints[] = {
    {-120, 200, 100}, {110, 180, 130}, {140, 230, -60}, {-60, 250, -140}, {30, 150, -160}, {-160, 170, 0},
};

ShapeRenderer& Shape(GameObject& o, ShapeRenderer::Shape shape, const glm::vec3& size, const glm::vec4& color,
                     const glm::vec3& center = glm::vec3(0.0f))
{
    auto& look = o.AddComponent<ShapeRenderer>();
    look.shape = shape;
    look.size = size;
    look.center = center;
    look.color = color;
    return look;
}

constexpr glm::vec4 kHelicopterColor{0.28f, 0.34f, 0.26f, 1.0f};
constexpr glm::vec4 kRotorColor{0.12f, 0.12f, 0.12f, 1.0f};

} // namespace

SkydiveRig BuildSkydiveRig(World& world, myGameManager& manager, GameObject& firstPersonPlayer, GameObject& hud)
{
    SkydiveRig rig;

    GameObject& pad = world.CreateGameObject(std::string(br::kHelipad));
    pad.SetLayer(layers::kGround);
    pad.transform().SetPosition(kPad + glm::vec3(0, 0.1f, 0));
    pad.AddComponent<BoxCollider>().size = {20, 0.2f, 20};
    pad.AddComponent<ShapeRenderer>().color = {0.30f, 0.30f, 0.32f, 1.0f};

    GameObject& camera = world.CreateGameObject(std::string(br::kFollowCamera));
    camera.SetTag(Camera::kMainCameraTag);
    camera.transform().SetPosition(kPad + glm::vec3(-10, 4, -10));
    camera.AddComponent<FollowCamera>();
    camera.AddComponent<Camera>();

    GameObject& target = world.CreateGameObject(std::string(br::kHeliTarget));
    target.transform().SetPosition({-110, 140, -60});
    int n = 1;
    for (const glm::vec3& p : kDropPoints) {
        GameObject& drop = world.CreateGameObject(std::string(br::kDropPoint) + std::to_string(n++));
        drop.transform().SetPosition(p);
        drop.transform().SetEulerAngles({0.0f, glm::degrees(std::atan2(-p.x, -p.z)) - kSeatYaw, 0.0f});
        manager.pos_AvailableHeliCopter.emplace_back(drop);
    }

    GameObject& h = world.CreateGameObject(std::string(br::kHelicopter));
    h.transform().SetPosition(kPad + glm::vec3(0, 0.2f, 0));
    // The helicopter turns its +z towards where it flies: the nose is that way, the tail boom behind.
    Shape(h, ShapeRenderer::Shape::Box, {3.0f, 2.4f, 7.0f}, kHelicopterColor, {0, 1.6f, 0.5f});
    GameObject& tail = world.CreateGameObject("TailBoom", &h);
    Shape(tail, ShapeRenderer::Shape::Box, {0.6f, 0.6f, 4.0f}, kHelicopterColor, {0, 2.0f, -4.5f});
    GameObject& stairs = world.CreateGameObject(std::string(br::kStairs), &h);
    // Low enough that the skydiver's forward ray, cast from its feet, meets it.
    stairs.transform().SetLocalPosition({0, 0.3f, -3});
    stairs.SetLayer(layers::kStairs);
    stairs.AddComponent<BoxCollider>().size = {2, 1, 1};
    stairs.AddComponent<ShapeRenderer>().color = {0.50f, 0.50f, 0.50f, 1.0f};
    GameObject& seat = world.CreateGameObject(std::string(br::kPlayerHoldingPoint), &h);
    seat.transform().SetLocalPosition({1.5f, 1.2f, 0});
    seat.transform().SetLocalEulerAngles({0, kSeatYaw, 0});
    GameObject& mainRotor = world.CreateGameObject(std::string(br::kMainRotor), &h);
    mainRotor.transform().SetLocalPosition({0, 3, 0});
    // Blades: a long thin bar turned by the helicopter, so that it is seen to turn.
    Shape(mainRotor, ShapeRenderer::Shape::Box, {10.0f, 0.1f, 0.4f}, kRotorColor);
    GameObject& tailRotor = world.CreateGameObject(std::string(br::kTailRotor), &h);
    tailRotor.transform().SetLocalPosition({0, 2, -6});
    Shape(tailRotor, ShapeRenderer::Shape::Box, {0.1f, 2.0f, 0.3f}, kRotorColor, {0.4f, 0, 0});
    GameObject& leftDoor = world.CreateGameObject(std::string(br::kLeftDoor), &h);
    GameObject& rightDoor = world.CreateGameObject(std::string(br::kRightDoor), &h);
    // Hinged at the front edge of each side opening, so that turning them opens them outwards.
    leftDoor.transform().SetLocalPosition({-1.55f, 1.5f, -1.0f});
    Shape(leftDoor, ShapeRenderer::Shape::Box, {0.1f, 1.8f, 1.6f}, {0.22f, 0.27f, 0.20f, 1.0f}, {0, 0, 0.8f});
    rightDoor.transform().SetLocalPosition({1.55f, 1.5f, -1.0f});
    Shape(rightDoor, ShapeRenderer::Shape::Box, {0.1f, 1.8f, 1.6f}, {0.22f, 0.27f, 0.20f, 1.0f}, {0, 0, 0.8f});
    auto& rotorSound = h.AddComponent<AudioSource>();
    rotorSound.clip = names::sounds::kHelicopter;
    rotorSound.loop = true;
    rotorSound.worldSound = true;
    rotorSound.volume = 0.8f;
    auto& heli = h.AddComponent<SkyDiverHelicopter>();
    heli.targetPostion = target;
    heli.playerHoldingPoint = seat;
    heli.ladder = stairs;
    // Above and behind, high enough to look down past the helicopter onto the map below it.
    heli.flightCameraOffset = glm::vec3(-20.0f, 45.0f, -20.0f);
    heli.wings.push_back({std::string(br::kMainRotor), mainRotor, {0, 720, 0}});
    heli.wings.push_back({std::string(br::kTailRotor), tailRotor, {720, 0, 0}});
    heli.doors.push_back({std::string(br::kLeftDoor), leftDoor, {0, 90, 0}, {0, 0, 0}});
    heli.doors.push_back({std::string(br::kRightDoor), rightDoor, {0, 270, 0}, {0, 0, 0}});

    GameObject& d = world.CreateGameObject(std::string(br::kSkyDiver));
    d.SetLayer(layers::kPlayer);
    d.transform().SetPosition(kPad + glm::vec3(-6, 0.2f, -8));
    auto& animator = d.AddComponent<Animator>();
    animator.applyRootMotion = true;
    auto& body = d.AddComponent<Rigidbody>();
    body.mass = 2.0f;
    // Terminal speeds: 15 in free fall, and under the parachute the drive set on the slider (1.4 to 6).
    body.drag = 1.0f;
    auto& capsule = d.AddComponent<CapsuleCollider>();
    // The capsule reaches a little below the object's origin, so that standing on the ground the origin, where
    // the ground rays start, is just above the surface rather than on it.
    capsule.center = {0, 0.85f, 0};
    capsule.radius = 0.3f;
    capsule.height = 1.8f;
    d.AddComponent<ShapeRenderer>().color = {0.95f, 0.55f, 0.15f, 1.0f};
    auto& walk = d.AddComponent<NavMeshAgent>();
    walk.speed = 3.0f;
    walk.stoppingDistance = 0.2f;
    auto& diver = d.AddComponent<SkyDiver>();
    diver.gamePlayeType = SkyDiver::GamePlayType::GetHelicopterAndDive;
    diver.heliStairsLayer = LayerMask::Of(layers::kStairs);
    diver.hitLayer = layers::kGroundMask;
    diver.targetLayer = LayerMask::Of(layers::kTarget);
    const glm::vec3 follow[4] = {{0, 2, -4}, {0, 5, -8}, {0, 2, -5}, {0, 1.6f, -2.5f}};
    for (int i = 0; i < 4; ++i) {
        GameObject& p = world.CreateGameObject("CameraFollow" + std::to_string(i), &d);
        p.transform().SetLocalPosition(follow[i]);
        diver.cameraFollowTransform.emplace_back(p);
    }
    diver.cameraFollowTransform[3]->transform().SetLocalEulerAngles({15, 0, 0});
    GameObject& parachute = world.CreateGameObject(std::string(br::kParachute), &d);
    parachute.transform().SetLocalPosition({0, 3, 0});
    parachute.transform().SetLocalScale({3, 1, 2});
    Shape(parachute, ShapeRenderer::Shape::Sphere, {2.0f, 0.8f, 2.0f}, {0.85f, 0.15f, 0.20f, 1.0f});
    parachute.SetActive(false);
    diver.parachuteTransform = parachute;
    GameObject& flyer = world.CreateGameObject("FlyerEffect", &d);
    flyer.SetActive(false);
    diver.flayerEffect = flyer;
    // The first-person set is handed over where the skydiver lands.
    diver.ActiveOrDeactiveObjs = {Ref<GameObject>(firstPersonPlayer), Ref<GameObject>(hud)};
    diver.PostionObjects = {Ref<GameObject>(firstPersonPlayer)};
    diver.RotationObjects = {Ref<GameObject>(firstPersonPlayer)};

    GameObject& controls = world.CreateGameObject(std::string(br::kSkyDiverUI));
    controls.AddComponent<Canvas>();
    auto& ui = controls.AddComponent<SkyDiverUI>();
    Button& jumpButton = AddButton(world, std::string(br::kJumpButton), controls, ui, &SkyDiverUI::OnJumpButtonClick);
    GameObject& jump = jumpButton.gameObject();
    // Shown together with the jump button, so the parachute can be pulled from the jump on.
    GameObject& chute =
        AddButton(world, std::string(br::kParachuteButton), jump, ui, &SkyDiverUI::OnParachuteButtonClick).gameObject();
    Ref<GameObject> chuteRef(chute);
    jumpButton.onClick.AddPersistentListener([chuteRef] {
        if (GameObject* c = chuteRef.Get()) {
            c->SetActive(true);
        }
    });
    jump.SetActive(false);
    PlaceInCorner(jump, kBottomRight, {-40, 40}, {180, 90});
    // Above the jump button it belongs to, in the jump button's own space.
    PlaceInCorner(chute, kTop, {0, 110}, {180, 90});
    auto& slider = AddSlider(world, std::string(br::kUpDownSlider), controls, 0.0f, 1.0f);
    GameObject& updown = slider.gameObject();
    slider.onValueChanged.AddPersistentListener(BindRef(ui, &SkyDiverUI::OnSliderValueChange));
    updown.SetActive(false);
    PlaceInCorner(updown, kRight, {-40, 0}, {260, 40});
    ui.gravitySlider = slider;
    ui.uiElements = {updown, jump, chute};
    GameObject& joystick = AddWidget(world, "Joystick", controls);
    joystick.AddComponent<Joystick>();
    PlaceInCorner(joystick, kBottomLeft, {60, 60}, {200, 200});
    GameObject& tilt = AddWidget(world, "Tilt", controls);
    tilt.AddComponent<TiltControl>();
    GameObject& touch = AddWidget(world, "Touch", controls);
    touch.AddComponent<TouchPad>();
    ui.inputControls = {Ref<GameObject>(joystick), Ref<GameObject>(tilt), Ref<GameObject>(touch)};

    rig.objects = {Ref<GameObject>(h), Ref<GameObject>(d), Ref<GameObject>(camera), Ref<GameObject>(controls)};
    return rig;
}

} // namespace dz::content
