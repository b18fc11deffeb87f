#pragma once

#include "platform/core/Component.hpp"
#include "platform/core/Ref.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace dz {

class Animator;
class GameObject;

// The transport helicopter of the skydiving opening: spins its rotors, opens its doors, flies the skydiver up
// and to its target in two straight legs, and behind a fade jumps to a random drop point where it offers the
// jump. One per gameplay scene, on the helicopter object; the skydiver drives it and it calls back into the
// skydiver (camera look-at while flying, ReadyForJump at the drop point).
class SkyDiverHelicopter : public Component {
  public:
    enum class States { Idle = 0, Fly = 1, Target = 2, Jump = 3 };

    // A rotating part: spun by `rotation` degrees per second about its own local axes.
    struct Wings {
        std::string name = "wing";
        Ref<GameObject> wingTransform;
        glm::vec3 rotation{0.0f};
    };

    // A door of the automatic door loop. The loop ends when the local Euler angles the engine reports for the
    // door equal the end angle exactly, and the engine reports them within [0, 360) (Transform::
    // LocalEulerAngles): an end angle given outside that range, or one that does not survive the trip through
    // a rotation unchanged, is re-applied every frame and the loop never ends.
    struct Door {
        std::string name;
        Ref<GameObject> doorTransform;
        glm::vec3 openAngle{0.0f};
        glm::vec3 closeAngle{0.0f};
    };

    States currentState = States::Idle;
    glm::vec3 cameraPosition{0.0f};
    // Where the follow camera rides during the flight, in the helicopter's own space: set by the scene so that
    // the player sees the helicopter over the map it crosses. Unset, the camera stays where the skydiver set off
    // and looks on.
    std::optional<glm::vec3> flightCameraOffset;
    Ref<GameObject> targetPostion;
    Ref<GameObject> playerHoldingPoint;
    Ref<GameObject> ladder;
    float speed = 6.0f;
    std::vector<Wings> wings;
    glm::vec3 upPosition{0.0f};
    glm::quat lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool isWingsRotate = false;
    bool isDoorAnimator = false;
    std::vector<Door> doors;
    Ref<Animator> doorAnimator;
    bool isDone = false;
    bool isOpen = false;
    float tempDoorSpeed = 0.0f;

    void Awake() override;

    // Starts the flight, replacing a running one.
    void Fly();
    void WingsRotation(bool isTrue);
    // true opens, false closes.
    void OpenDoor(bool open);
    // One rotor step.
    void WingsRotation();

    Sequence Controller();
    Sequence Rotation();
    Sequence AutomaticDoorSystem();

  private:
    // One frame of the straight-line approach toward goal; true on arrival.
    bool Approach(const glm::vec3& goal);
};

} // namespace dz
