#pragma once

#include "platform/core/Component.hpp"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

namespace dz {

class Navigation;

// Walks its object over the navigation mesh: the path is found when a destination is set, then each frame
// the object moves along it at speed, turning towards where it goes, and stops within stoppingDistance of
// the end. Lives on the walking object; the World's Navigation steps every enabled agent at frame start.
// Disabled (or on an inactive object) it does nothing and keeps no path; enabled again, it is put back on
// the nearest point of the mesh.
class NavMeshAgent : public Component {
  public:
    // Halts the walk where it is; the path is kept, and clearing the flag carries on.
    bool isStopped = false;
    // Metres per second.
    float speed = 3.5f;
    // Degrees per second of turning towards the way it walks; 0 never turns.
    float angularSpeed = 120.0f;
    // Metres per second squared to reach speed and to brake before the end; 0 or less: full speed at
    // once, no braking.
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;

    // Finds the path to the nearest point of the mesh to point, at once. A point the agent cannot reach
    // gives a partial path to the nearest reachable place. False, with a warning line, when the agent is
    // disabled or off the mesh or point is not near the mesh; the path it had then stays.
    bool SetDestination(const glm::vec3& point);
    // Puts the object at the nearest point of the mesh to point and drops the path. False, with a warning
    // line, when point is not near the mesh; the object then stays where it was.
    bool Warp(const glm::vec3& point);
    void ResetPath();

    bool HasPath() const { return hasPath_; }
    // Paths are searched when the destination is set, so none is ever waiting.
    bool PathPending() const { return false; }
    // The path ends at the destination rather than at the nearest reachable point to it.
    bool PathComplete() const { return hasPath_ && complete_; }
    // Along the path from where the agent stands to its end; 0 without a path.
    float RemainingDistance() const { return remaining_; }
    // The point of the mesh the agent was sent to; where it stands when it has no path.
    glm::vec3 Destination() const { return hasPath_ ? destination_ : position_; }
    // Of the last frame's movement; zero while standing.
    const glm::vec3& Velocity() const { return velocity_; }
    bool IsOnNavMesh() const { return onMesh_; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Navigation;
    static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);

    // The World's navigation, made if there is none yet.
    Navigation& Nav() const;
    void Step(Navigation& nav, float dt);
    // Finds the nearest point of the mesh to point and stands there; off the mesh it warns and drops the path.
    bool Snap(Navigation& nav, const glm::vec3& point);
    void StandAt(const glm::vec3& onMesh);
    // When someone else moved the object, stands where it is now and finds the path again from there.
    bool CatchUp(Navigation& nav);
    bool FindPath(Navigation& nav);
    // After the mesh was rebuilt: stand on the new one and find the path to the same destination again.
    void Resettle(Navigation& nav);
    // Where the agent walks, to face: along the leg of the path it is on.
    glm::vec3 Heading() const;
    void TurnTowards(const glm::vec3& motion, float dt);
    void Remeasure();
    std::string Describe() const;

    bool onMesh_ = false;
    bool hasPath_ = false;
    bool complete_ = false;
    glm::vec3 position_{0.0f};
    // Where the object stood after the agent last moved it; any other place means someone else moved it.
    glm::vec3 written_{0.0f};
    glm::vec3 destination_{0.0f};
    glm::vec3 velocity_{0.0f};
    float currentSpeed_ = 0.0f;
    // Where the path was found from: the first leg runs from here to the first corner.
    glm::vec3 pathStart_{0.0f};
    std::vector<glm::vec3> corners_;
    std::vector<std::uint32_t> legPolys_;
    // Path length from each corner to the end.
    std::vector<float> lengthAfter_;
    std::size_t next_ = 0;
    std::size_t slot_ = kNoSlot;
    // RemainingDistance, worked out whenever the place, the path or the corner reached changes: read every frame
    // by whoever waits for the agent to arrive, it would otherwise fetch the path from memory each time.
    float remaining_ = 0.0f;
};

} // namespace dz
