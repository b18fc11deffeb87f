#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/PerWorld.hpp"
#include "platform/core/Ref.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "skydive/SkyDiverCamera.hpp"
#include "skydive/SkyDiverEffects.hpp"
#include "skydive/SkyDiverSteering.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string_view>
#include <vector>

namespace dz {

class Animator;
class FollowCamera;
class GameObject;
class GroundTarget;
class NavMeshAgent;
class Rigidbody;
class SkyDiverHelicopter;
class SkyDiverUI;
class Transform;
class World;
class WorldFloor;

// The player's body in the battle-royale opening: the walk to the helicopter, the ride, the jump, free fall,
// the parachute and the landing, then the hand-over to the first-person player (or the game over after a
// landing without parachute). One per gameplay scene, on the skydiver object, which also carries its
// animator, rigid body and navigation agent. The dive is one state machine, advanced each frame by the
// `Controller` sequence and by the two skydive buttons. The camera work, the effects and the steering are
// parts of their own that it owns (SkyDiverCamera, SkyDiverEffects, SkyDiverSteering): they work on its
// designer-set fields, the state machine drives them, and its camera, effect and steering operations hand on
// to them.
class SkyDiver : public Component {
  public:
    enum class States {
        Idle = 0,
        GetHeli = 1,
        OnHeli = 2,
        Hang = 3,
        Jump = 4,
        FreeFall = 5,
        Parachute = 6,
        ParachuteControl = 7,
        Land = 8,
    };
    enum class GamePlayType { GetHelicopterAndDive = 0, OnlyDive = 1 };

    // The last ray cast, as the ground, stairs and obstacle tests leave it.
    struct Ray {
        glm::vec3 origin{0.0f};
        glm::vec3 direction{0.0f, 0.0f, 1.0f};
    };

    static constexpr std::string_view jumpString = "Jump";
    static constexpr std::string_view parachuteString = "Parachute";
    static constexpr std::string_view horizontalString = "X";
    static constexpr std::string_view verticalString = "Y";
    static constexpr std::string_view groundString = "Ground";
    static constexpr std::string_view coverString = "Cover";

    // The scene's skydiver, looked up on first use and again whenever the cached one is gone; inactive ones
    // count, so that the helicopter and the controls can register while the helicopter set is still off.
    static SkyDiver* Instance(World& world);

    Ref<Animator> anim;
    Ref<Rigidbody> rb;
    Ref<NavMeshAgent> agent;
    Ref<FollowCamera> autoCam;
    Ref<SkyDiverHelicopter> heliController;
    Ref<SkyDiverUI> uiController;

    GamePlayType gamePlayeType = GamePlayType::GetHelicopterAndDive;
    States currentState = States::Idle;

    float jumpForce = 8.0f;
    float freeFallExtraForce = 15.0f;
    float verticalSpeed = 1.4f;
    float verticalSpeedMin = 0.0f;
    float verticalSpeedMax = 6.0f;
    float focusHitDistance = 8.0f;
    float groundHitDistance = 0.2f;
    float forwardHitDistance = 1.0f;
    LayerMask heliStairsLayer;
    LayerMask hitLayer;
    LayerMask targetLayer;
    bool isOnGround = false;
    bool isFocusOn = false;
    Ref<GameObject> hangingTrans;
    float horizontalValue = 0.0f;
    Ref<GameObject> parachuteTransform;
    bool isTargetCover = false;
    bool isTargetSuccess = false;
    Ref<GroundTarget> groundCoverTarget;
    std::vector<Ref<GameObject>> ActiveOrDeactiveObjs;
    std::vector<Ref<GameObject>> PostionObjects;
    std::vector<Ref<GameObject>> RotationObjects;
    Ray ray;
    RaycastHit hit;

    // Camera and effects: worked by the camera and effects parts.
    std::vector<Ref<GameObject>> cameraFollowTransform;
    int cameraFollowIndex = 0;
    float cameraMoveSpeed = 15.0f;
    float cameraTurnSpeed = 30.0f;
    bool isSpeedLerp = false;
    bool isLookAt = false;
    float tempLookAtTime = 0.0f;
    int followIndex = 0;
    float startScale = 0.0f;
    float endScale = 1.0f;
    float tempTime = 0.0f;
    float shakeAmount = 0.1f;
    float shakeDuration = 2.0f;
    float _shakeDuration = 0.0f;
    float decreaseFactor = 1.0f;
    Ref<GameObject> cameraTransform;
    glm::vec3 originalPos{0.0f};
    Ref<GameObject> flayerEffect;
    // Steering, worked by the steering part.
    float tiltAngle = 10.0f;
    float tiltSpeed = 1.3f;
    float xInput = 0.0f;
    float yInput = 0.0f;
    glm::quat targetAngle{1.0f, 0.0f, 0.0f, 0.0f};

    void Start() override;

    // Bound to the skydive buttons.
    void JumpButton();
    void ParachuteButton();
    // The helicopter at the drop point, or the controller when the dive starts aboard.
    void ReadyForJump();

    void OnGround();
    void DelayGameOver();
    void NextController(bool isActive);
    void TakeCover();

    // Casts from startPosition along direction, keeping the ray in `ray` and what it met in `hit`.
    bool IsRaycastHitGround(float hitDistance, LayerMask layerMask, glm::vec3 startPosition, glm::vec3 direction);

    void JumpAniamtion(bool isJump);
    void ParachuteAniamtion(bool isParachute);
    void HorizontalAnimation(float xValue);
    void VerticalAnimation(float yValue);
    void GroundAnimation(bool isGround);
    void CoverAnimation(bool isCover);

    // Camera, effects and steering, handed on to their parts; the sequences run as the skydiver's own.
    Sequence CameraSpeed(float speedMutiply);
    void SwitchCamera(int camIndex, float switchTime);
    Sequence SwitchCameraWait(int index, float wait);
    void CameraLookAt(bool _isLookAt, int _index);
    Sequence LookAt();
    // A null transform leaves the camera as it is.
    void ObjectLookAt(Transform* lookAtTransform);
    void ShakeCamera();
    Sequence ShakeCameraControl();
    void LerpParachuteScale();
    Sequence ScaleParachute();
    void FlayerEffect(bool isEffect);
    void UseInputs();
    void Move(float x, float y);

    Sequence Controller();
    Sequence ChangeController();
    Sequence CheckCoverAgent();

  private:
    // Below the level's floor: the dive ends as a landing without parachute. Returns whether it did.
    bool FellOutOfWorld();

    void IdleState();
    void GetHeliState();
    void OnHeliState();
    void HangState();
    void JumpForces();
    void EndJump();
    void FreeFallState();
    void ParachuteState();
    void ParachuteControlState();

    // The registered helicopter, else the scene's (and then registered).
    SkyDiverHelicopter* FindHelicopter();
    SkyDiverUI* FindUI();
    // ChangeUI on the registered controls, when there are any.
    void TellUI(States state);

    SkyDiverCamera camera_{*this};
    SkyDiverEffects effects_{*this};
    SkyDiverSteering steering_{*this};
    Ref<WorldFloor> floor_;

    static constexpr PerWorld<Ref<SkyDiver>> cached_{};
};

} // namespace dz
