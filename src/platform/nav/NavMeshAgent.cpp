#include "platform/nav/NavMeshAgent.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/nav/Navigation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace dz {

namespace {

// Further than this from where the agent left it, the object was moved by someone else.
constexpr float kMovedSquared = 1e-4f;
// A destination this close to the current one keeps the path already found.
constexpr float kSameDestinationSquared = 1e-4f;
constexpr float kArrived = 1e-4f;
// A horizontal motion (or leg) whose squared length is below this has no way to face.
constexpr float kStanding = 1e-8f;

std::string Point(const glm::vec3& p)
{
    char text[96];
    std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                  static_cast<double>(p.z));
    return text;
}

} // namespace

Navigation& NavMeshAgent::Nav() const
{
    return Navigation::Of(GetWorld());
}

std::string NavMeshAgent::Describe() const
{
    return "NavMeshAgent on '" + gameObject().Name() + "'";
}

void NavMeshAgent::OnEnable()
{
    Navigation& nav = Nav();
    nav.Register(*this);
    // A destination set before the first wake (while its scene was still being built) is searched again
    // on the mesh as it is now.
    bool hadPath = hasPath_;
    if (Snap(nav, transform().Position()) && hadPath) {
        FindPath(nav);
    }
}

void NavMeshAgent::OnDisable()
{
    ResetPath();
    onMesh_ = false;
    if (auto* nav = GetWorld().GetService<Navigation>()) {
        nav->Unregister(*this);
    }
}

bool NavMeshAgent::SetDestination(const glm::vec3& point)
{
    if (!IsActiveAndEnabled()) {
        GetLog().Warning(Describe() + " cannot take a destination while disabled");
        return false;
    }
    Navigation& nav = Nav();
    // Off the mesh, or made this frame and not yet woken: stand on it now so the path starts somewhere.
    if (!(onMesh_ ? CatchUp(nav) : Snap(nav, transform().Position()))) {
        return false;
    }
    glm::vec3 target;
    std::uint32_t poly = 0;
    if (!nav.FindNearest(point, target, poly)) {
        GetLog().Warning(Describe() + ": destination " + Point(point) + " is not on the navigation mesh");
        return false;
    }
    glm::vec3 offset = target - destination_;
    if (hasPath_ && glm::dot(offset, offset) < kSameDestinationSquared) {
        return true;
    }
    destination_ = target;
    if (!FindPath(nav)) {
        GetLog().Warning(Describe() + ": no path to " + Point(point));
        return false;
    }
    return true;
}

bool NavMeshAgent::Warp(const glm::vec3& point)
{
    if (!IsActiveAndEnabled()) {
        GetLog().Warning(Describe() + " cannot be warped while disabled");
        return false;
    }
    glm::vec3 target;
    std::uint32_t poly = 0;
    if (!Nav().FindNearest(point, target, poly)) {
        GetLog().Warning(Describe() + ": warp target " + Point(point) + " is not on the navigation mesh");
        return false;
    }
    ResetPath();
    StandAt(target);
    return true;
}

void NavMeshAgent::ResetPath()
{
    hasPath_ = false;
    complete_ = false;
    corners_.clear();
    legPolys_.clear();
    lengthAfter_.clear();
    next_ = 0;
    velocity_ = glm::vec3(0.0f);
    currentSpeed_ = 0.0f;
    Remeasure();
}

void NavMeshAgent::Remeasure()
{
    if (!hasPath_ || next_ >= corners_.size()) {
        remaining_ = 0.0f;
        return;
    }
    remaining_ = glm::distance(position_, corners_[next_]) + lengthAfter_[next_];
}

bool NavMeshAgent::Snap(Navigation& nav, const glm::vec3& point)
{
    glm::vec3 onMesh;
    std::uint32_t poly = 0;
    if (!nav.FindNearest(point, onMesh, poly)) {
        GetLog().Warning(Describe() + " at " + Point(point) + " is not on the navigation mesh");
        ResetPath();
        onMesh_ = false;
        return false;
    }
    StandAt(onMesh);
    return true;
}

void NavMeshAgent::StandAt(const glm::vec3& onMesh)
{
    position_ = onMesh;
    onMesh_ = true;
    Remeasure();
    transform().SetPosition(onMesh);
    written_ = transform().Position();
}

bool NavMeshAgent::FindPath(Navigation& nav)
{
    ResetPath();
    pathStart_ = position_;
    if (!nav.Plan(position_, destination_, corners_, legPolys_, complete_)) {
        return false;
    }
    lengthAfter_.assign(corners_.size(), 0.0f);
    for (std::size_t i = corners_.size() - 1; i > 0; --i) {
        lengthAfter_[i - 1] = lengthAfter_[i] + glm::distance(corners_[i - 1], corners_[i]);
    }
    hasPath_ = true;
    Remeasure();
    return true;
}

void NavMeshAgent::Resettle(Navigation& nav)
{
    bool hadPath = hasPath_;
    if (!Snap(nav, transform().Position()) || !hadPath) {
        return;
    }
    glm::vec3 target;
    std::uint32_t poly = 0;
    if (!nav.FindNearest(destination_, target, poly)) {
        GetLog().Warning(Describe() + ": destination " + Point(destination_) + " is no longer on the navigation mesh");
        return;
    }
    destination_ = target;
    FindPath(nav);
}

bool NavMeshAgent::CatchUp(Navigation& nav)
{
    glm::vec3 at = transform().Position();
    glm::vec3 moved = at - written_;
    if (glm::dot(moved, moved) <= kMovedSquared) {
        return true;
    }
    // Carried off by someone else: stand where that left us and walk on from there.
    bool hadPath = hasPath_;
    if (!Snap(nav, at)) {
        return false;
    }
    if (hadPath) {
        FindPath(nav);
    }
    return true;
}

void NavMeshAgent::Step(Navigation& nav, float dt)
{
    if (!onMesh_ || !CatchUp(nav)) {
        return;
    }
    velocity_ = glm::vec3(0.0f);
    if (!hasPath_ || isStopped || dt <= 0.0f || speed <= 0.0f) {
        currentSpeed_ = 0.0f;
        return;
    }
    float toGo = RemainingDistance() - stoppingDistance;
    if (toGo <= kArrived) {
        currentSpeed_ = 0.0f;
        return;
    }
    float v = speed;
    if (acceleration > 0.0f) {
        v = std::min({speed, currentSpeed_ + acceleration * dt, std::sqrt(2.0f * acceleration * toGo)});
    }
    currentSpeed_ = v;
    float step = std::min(v * dt, toGo);
    glm::vec3 p = position_;
    while (step > 0.0f && next_ < corners_.size()) {
        glm::vec3 leg = corners_[next_] - p;
        float length = glm::length(leg);
        if (length <= step) {
            p = corners_[next_];
            step -= length;
            ++next_;
        } else {
            p += leg * (step / length);
            step = 0.0f;
        }
    }
    if (next_ < corners_.size()) {
        p.y = legPolys_[next_] == 0 ? corners_[next_].y : nav.SurfaceHeight(legPolys_[next_], p, p.y);
    }
    velocity_ = (p - position_) / dt;
    TurnTowards(Heading(), dt);
    position_ = p;
    Remeasure();
    transform().SetPosition(p);
    written_ = transform().Position();
}

glm::vec3 NavMeshAgent::Heading() const
{
    // The way the leg being walked runs, from corner to corner: the step itself, a few centimetres taken far
    // from the origin, points that way only to about 1e-4 rad, so the facing would wobble by that every frame.
    float moving = velocity_.x * velocity_.x + velocity_.z * velocity_.z;
    if (moving < kStanding || corners_.empty()) {
        return velocity_;
    }
    std::size_t leg = std::min(next_, corners_.size() - 1);
    glm::vec3 way = corners_[leg] - (leg == 0 ? pathStart_ : corners_[leg - 1]);
    return way.x * way.x + way.z * way.z < kStanding ? velocity_ : way;
}

void NavMeshAgent::TurnTowards(const glm::vec3& motion, float dt)
{
    float wanted = motion.x * motion.x + motion.z * motion.z;
    if (angularSpeed <= 0.0f || wanted < kStanding) {
        return;
    }
    glm::vec3 forward = transform().Forward();
    float facing = forward.x * forward.x + forward.z * forward.z;
    float along = forward.x * motion.x + forward.z * motion.z;
    float across = forward.x * motion.z - forward.z * motion.x;
    // Already facing the way it walks, as on every frame of a straight leg: nothing to turn.
    if (along > 0.0f && across * across <= 1e-10f * facing * wanted) {
        return;
    }
    float target = glm::degrees(std::atan2(motion.x, motion.z));
    float current = facing > 1e-8f ? glm::degrees(std::atan2(forward.x, forward.z)) : target;
    float turn = std::remainder(target - current, 360.0f);
    float most = angularSpeed * dt;
    float yaw = current + std::clamp(turn, -most, most);
    transform().SetRotation(glm::angleAxis(glm::radians(yaw), glm::vec3(0.0f, 1.0f, 0.0f)));
}

} // namespace dz
