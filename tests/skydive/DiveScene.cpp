/*
 * Builds the world that the skydiving tests run in. Build creates the objects one group after
 * another and wires them by reference: the helicopter with its ladder and seat, the diver, the
 * controls, the covers, the first-person player and last the match manager, which is handed
 * objects made before it. The pointers that Build stores are what the tests and the small query
 * methods work on, so Build has to run first. ClearScene empties the world between cases.
 */
#include "DiveScene.hpp"

#include "hud/UIController.hpp"
#include "match/StatusBar.hpp"
#include "match/WorldFloor.hpp"
#include "match/myGameManager.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/FollowCamera.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/FadeInOut.hpp"
#include "shared/ScreenFader.hpp"
#include "skydive/GroundTarget.hpp"
#include "skydive/SkyDiverHelicopter.hpp"
#include "skydive/SkyDiverUI.hpp"

namespace dz::test {

void ClearScene(World& world)
{
    // Goes over a copy of the root list, so destroying a root cannot disturb the iteration.
    for (GameObject* root : std::vector<GameObject*>(world.Roots())) {
        world.Destroy(*root);
    }
    world.Tick(1.0f / 60.0f);
}

// Needs an empty scene, as objects are looked up by name and a second set would double the names.
// After ClearScene the stored pointers refer to destroyed objects until Build runs again and
// overwrites them.
void DiveScene::Build(SkyDiver::GamePlayType type)
{
    GameObject& g = world.CreateGameObject("Ground");
    g.SetLayer(kGroundLayer);
    g.transform().SetPosition({0.0f, -1.0f, 0.0f});
    // Two units high around y = -1, so the top face lies at y = 0.
    g.AddComponent<BoxCollider>().size = {400.0f, 2.0f, 400.0f};
    floor = &g.AddComponent<WorldFloor>();
    ground = &g;
    // Only the ground is walked on; the stairs stay out of the mesh.
    Navigation::Of(world).walkableMask = 1u << kGroundLayer;

    GameObject& camera = world.CreateGameObject("AutoCam");
    camera.transform().SetPosition({0.0f, 3.0f, -6.0f});
    cam = &camera.AddComponent<FollowCamera>();

    GameObject& target = world.CreateGameObject("HeliTarget");
    target.transform().SetPosition({0.0f, 20.0f, 50.0f});
    GameObject& drop = world.CreateGameObject("DropPoint");
    drop.transform().SetPosition(DropPoint());
    drop.transform().SetEulerAngles({0.0f, 180.0f, 0.0f});

    GameObject& h = world.CreateGameObject("Helicopter");
    h.transform().SetPosition({0.0f, 0.0f, 10.0f});
    GameObject& ladder = world.CreateGameObject("Ladder", &h);
    // The helicopter stands at z = 10, so the ladder's centre is at z = 8 and its collider reaches
    // from 7.5 to 8.5, on the side facing the diver at the origin.
    ladder.transform().SetLocalPosition({0.0f, 0.0f, -2.0f});
    ladder.SetLayer(kStairsLayer);
    ladder.AddComponent<BoxCollider>().size = {2.0f, 2.0f, 1.0f};
    GameObject& seat = world.CreateGameObject("PlayerHoldingPoint", &h);
    seat.transform().SetLocalPosition({1.5f, 1.0f, 0.0f});
    seat.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // Kept in a member so that a test can watch the rotor turn.
    wing = &world.CreateGameObject("MainRotor", &h);
    GameObject& door = world.CreateGameObject("Door", &h);
    heli = &h.AddComponent<SkyDiverHelicopter>();
    heli->targetPostion = target;
    heli->playerHoldingPoint = seat;
    heli->ladder = ladder;
    heli->wings.push_back({"main", *wing, {0.0f, 90.0f, 0.0f}});
    heli->doors.push_back({"door", door, {0.0f, 90.0f, 0.0f}, {0.0f, 0.0f, 0.0f}});

    GameObject& d = world.CreateGameObject("SkyDiver");
    d.SetLayer(kDiverLayer);
    d.AddComponent<Animator>();
    body = &d.AddComponent<Rigidbody>();
    body->mass = 2.0f;
    body->drag = 1.0f;
    auto& capsule = d.AddComponent<CapsuleCollider>();
    // The object's origin is at the feet, where the ground rays start.
    capsule.center = {0.0f, 0.9f, 0.0f};
    capsule.radius = 0.3f;
    // 1.8 high around a centre at 0.9, so the capsule runs from the feet at 0 up to 1.8.
    capsule.height = 1.8f;
    d.AddComponent<NavMeshAgent>().speed = 4.0f;
    diver = &d.AddComponent<SkyDiver>();
    diver->gamePlayeType = type;
    diver->heliStairsLayer = LayerMask::Of(kStairsLayer);
    // The landing patch has a layer of its own, so it must be in the hit mask beside the ground,
    // or rays would pass through it; targetLayer alone then tells the patch from plain ground.
    diver->hitLayer = LayerMask::Of(kGroundLayer).With(kTargetLayer);
    diver->targetLayer = LayerMask::Of(kTargetLayer);
    const glm::vec3 points[4] = {{0.0f, 2.0f, -4.0f}, {0.0f, 4.0f, -6.0f}, {0.0f, 2.0f, -5.0f}, {0.0f, 1.5f, -3.0f}};
    // The order matters: followPoint[i] and the diver's i-th camera point are the same object, so
    // a test can compare the camera with the point by index.
    for (int i = 0; i < 4; ++i) {
        GameObject& p = world.CreateGameObject("CameraPoint" + std::to_string(i), &d);
        p.transform().SetLocalPosition(points[i]);
        followPoint[i] = &p;
        diver->cameraFollowTransform.emplace_back(p);
    }
    // The last point is the one with a tilt, so a camera that takes over its rotation can be told
    // from one that takes the position alone.
    followPoint[3]->transform().SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    parachute = &world.CreateGameObject("Parachute", &d);
    parachute->transform().SetLocalPosition({0.0f, 3.0f, 0.0f});
    parachute->transform().SetLocalScale({2.0f, 1.0f, 0.5f});
    parachute->SetActive(false);
    diver->parachuteTransform = *parachute;
    GameObject& flyer = world.CreateGameObject("FlyerEffect", &d);
    flyer.SetActive(false);
    diver->flayerEffect = flyer;

    rig = &world.CreateGameObject("FirstPersonRig");
    // The rig is entered in all three lists, so one object shows whether the diver switches, moves
    // and turns what it was given.
    diver->ActiveOrDeactiveObjs.emplace_back(*rig);
    diver->PostionObjects.emplace_back(*rig);
    diver->RotationObjects.emplace_back(*rig);

    GameObject& controls = world.CreateGameObject("SkyDiverUI");
    ui = &controls.AddComponent<SkyDiverUI>();
    jumpButton = &world.CreateGameObject("JumpButton", &controls);
    auto& jump = jumpButton->AddComponent<Button>();
    // Registered before the listener that shows the parachute button, so SkyDiverUI is listed
    // first for the jump.
    jump.onClick.AddPersistentListener(BindRef(*ui, &SkyDiverUI::OnJumpButtonClick));
    jumpButton->SetActive(false);
    GameObject& chute = world.CreateGameObject("ParachuteButton", &controls);
    chute.AddComponent<Button>().onClick.AddPersistentListener(BindRef(*ui, &SkyDiverUI::OnParachuteButtonClick));
    chute.SetActive(false);
    // Nothing in the game shows the parachute button: the scene shows it from the jump on.
    jump.onClick.AddPersistentListener([button = Ref<GameObject>(chute)] {
        // The listener holds a Ref and asks it on each click, so a click after the button is gone
        // does nothing.
        if (GameObject* b = button.Get()) {
            b->SetActive(true);
        }
    });
    GameObject& updown = world.CreateGameObject("UpDownSlider", &controls);
    auto& slider = updown.AddComponent<Slider>();
    slider.onValueChanged.AddPersistentListener(BindRef(*ui, &SkyDiverUI::OnSliderValueChange));
    updown.SetActive(false);
    ui->gravitySlider = slider;
    ui->uiElements = {updown, *jumpButton, chute};
    for (const char* name : {"Joystick", "Tilt", "Touch"}) {
        ui->inputControls.emplace_back(world.CreateGameObject(name, &controls));
    }

    GameObject& cover = world.CreateGameObject("Fader");
    // The cover starts opaque, so a fade to clear has a visible way to go.
    cover.AddComponent<CanvasGroup>().SetAlpha(1.0f);
    fader = &cover.AddComponent<FadeInOut>();
    GameObject& screen = world.CreateGameObject("ScreenFader");
    screen.AddComponent<Image>();
    screen.AddComponent<ScreenFader>();

    player = &world.CreateGameObject("Player");
    player->AddComponent<FirstPersonPlayer>();
    safeAreas = &world.CreateGameObject("SafeAreas");
    safeAreas->SetActive(false);

    GameObject& hud = world.CreateGameObject("StatusBar");
    gameplayUI = &hud.AddComponent<UIController>();
    status = &hud.AddComponent<StatusBar>();
    status->uIController = *gameplayUI;

    GameObject& m = world.CreateGameObject("GameManager");
    manager = &m.AddComponent<myGameManager>();
    // The manager's two groups: the helicopter, diver, camera and controls on one side, the
    // first-person player on the other. An object left out here would not take part when the
    // manager switches between them.
    for (GameObject* o : {&h, &d, &camera, &controls}) {
        manager->obj_heliCopter.emplace_back(*o);
    }
    manager->obj_FPS.emplace_back(*player);
    // With a single entry the drop is at DropPoint() however the manager chooses.
    manager->pos_AvailableHeliCopter.emplace_back(drop);
    manager->fader = *fader;
    manager->safeAreas = *safeAreas;
}

GameObject& DiveScene::TargetPatch(float x, float z, float side)
{
    GameObject& patch = world.CreateGameObject("LandingTarget");
    patch.SetLayer(kTargetLayer);
    // Its top a hair above the ground's, so that the touch-down ray meets it first.
    patch.transform().SetPosition({x, -0.49f, z});
    // One unit high around y = -0.49, so the top lies at 0.01, against 0 for the ground.
    patch.AddComponent<BoxCollider>().size = {side, 1.0f, side};
    return patch;
}

// The spot and the marker are two objects: position applies to the spot, while the returned
// GroundTarget sits on the marker and reaches the spot through its target reference.
GroundTarget& DiveScene::CoverAt(const glm::vec3& position)
{
    GameObject& spot = world.CreateGameObject("CoverSpot");
    spot.transform().SetPosition(position);
    GameObject& marker = world.CreateGameObject("GroundTarget");
    auto& cover = marker.AddComponent<GroundTarget>();
    cover.target = spot;
    return cover;
}

bool DiveScene::RunUntil(SkyDiver::States state, double maxSeconds)
{
    // The state is read anew at every check, so a state entered and left between two checks goes
    // unseen.
    return AdvanceUntil([&] { return diver->currentState == state; }, maxSeconds);
}

bool DiveScene::Active(const char* name) const
{
    // Finds switched-off objects too, yet a name that does not exist also gives false. A test that
    // expects false should therefore be sure of the spelling.
    GameObject* o = world.Find(name, true);
    // Counts the parents as well: the jump button is not active while its controls object is off,
    // whatever its own flag says.
    return o != nullptr && o->ActiveInHierarchy();
}

float DiveScene::FaderTarget() const
{
    // Where the cover is heading, not its present alpha: this changes as soon as a fade is asked
    // for, while the picture follows over the next frames.
    return fader->targetAlpha;
}

} // namespace dz::test
