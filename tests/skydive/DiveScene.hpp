#pragma once

#include "content/Layers.hpp"
#include "skydive/SkyDiver.hpp"
#include "support/WorldFixture.hpp"

#include <glm/vec3.hpp>

namespace dz {

class CanvasGroup;
class FadeInOut;
class FollowCamera;
class GroundTarget;
class Rigidbody;
class SkyDiverHelicopter;
class SkyDiverUI;
class StatusBar;
class UIController;
class WorldFloor;
class myGameManager;

namespace test {

// Destroys every object of the World and runs a frame, so that a table's next case starts on an empty scene.
void ClearScene(World& world);

// The battle-royale opening on a small real level: a ground box on the hit layer, the helicopter with its
// stairs collider, a drop point, the skydiver with body, collider, agent and animator, the follow camera,
// the controls, the match manager with its fade cover, the status HUD and the screen fader.
//
//   skydiver at the origin facing +z; helicopter at (0, 0, 10), stairs 2 in front of it, seat beside it;
//   flight target (0, 20, 50); one drop point at (40, 30, 40) turned 180 degrees; ground 400 x 400, its top
//   at y = 0, which is also the level's floor.
class DiveScene : public WorldFixture {
  protected:
    static constexpr int kGroundLayer = content::layers::kGround;
    static constexpr int kStairsLayer = content::layers::kStairs;
    static constexpr int kTargetLayer = content::layers::kTarget;
    static constexpr int kDiverLayer = content::layers::kPlayer;
    static glm::vec3 DropPoint() { return {40.0f, 30.0f, 40.0f}; }

    void Build(SkyDiver::GamePlayType type);
    // A patch of the landing target on the ground around (x, z): its top is the ground's top.
    GameObject& TargetPatch(float x, float z, float side);
    // A cover spot for the target landing, with its GroundTarget.
    GroundTarget& CoverAt(const glm::vec3& position);

    // Steps until the skydiver is in state, at most maxSeconds; returns whether it got there.
    bool RunUntil(SkyDiver::States state, double maxSeconds);
    bool Active(const char* name) const;
    float FaderTarget() const;

    SkyDiver* diver = nullptr;
    Rigidbody* body = nullptr;
    SkyDiverHelicopter* heli = nullptr;
    SkyDiverUI* ui = nullptr;
    FollowCamera* cam = nullptr;
    myGameManager* manager = nullptr;
    FadeInOut* fader = nullptr;
    StatusBar* status = nullptr;
    UIController* gameplayUI = nullptr;
    GameObject* ground = nullptr;
    WorldFloor* floor = nullptr;
    GameObject* player = nullptr;
    GameObject* rig = nullptr;
    GameObject* safeAreas = nullptr;
    GameObject* wing = nullptr;
    GameObject* jumpButton = nullptr;
    GameObject* parachute = nullptr;
    GameObject* followPoint[4] = {};
};

} // namespace test
} // namespace dz
