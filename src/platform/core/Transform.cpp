/*
 * Works out world placement by walking up the parent chain on each call, with nothing cached, so a
 * moved parent shows at once in its children. World setters go the other way: they convert the
 * value into the parent's space and store it through the local setters, which also move the
 * version on. The hierarchy is read from the owning GameObject.
 */
#include "platform/core/Transform.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/math/Rotation.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace dz {

Transform* Transform::Parent() const
{
    GameObject* p = owner_->Parent();
    return p != nullptr ? &p->transform() : nullptr;
}

std::size_t Transform::ChildCount() const
{
    return owner_->Children().size();
}

Transform* Transform::GetChild(std::size_t index) const
{
    const auto& children = owner_->Children();
    return index < children.size() ? &children[index]->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const
{
    const Transform* at = this;
    // One name is used up per turn: "A/B" looks for A here, then B under it. The first live child
    // with the name is taken without going back, so a second A holding the B is not tried. An
    // empty path returns this transform.
    while (!path.empty()) {
        std::size_t cut = path.find('/');
        std::string_view name = path.substr(0, cut);
        Transform* next = nullptr;
        for (GameObject* child : at->owner_->Children()) {
            if (!child->IsDestroyed() && child->Name() == name) {
                next = &child->transform();
                break;
            }
        }
        if (next == nullptr) {
            return nullptr;
        }
        at = next;
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
    }
    return const_cast<Transform*>(at);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    owner_->SetParent(parent != nullptr ? &parent->gameObject() : nullptr, worldPositionStays);
}

glm::mat4 Transform::LocalToWorldMatrix() const
{
    // Read right to left: a point is scaled, then rotated, then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.0f), localScale_);
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LocalToWorldMatrix() * local : local;
}

glm::vec3 Transform::Position() const
{
    const Transform* parent = Parent();
    // The object's own rotation and scale do not move its origin, so the parent's matrix is
    // enough.
    return parent != nullptr ? parent->TransformPoint(localPosition_) : localPosition_;
}

glm::quat Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? glm::normalize(parent->Rotation() * localRotation_) : localRotation_;
}

glm::vec3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent != nullptr ? parent->LossyScale() * localScale_ : localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const
{
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const
{
    // Needs a non-zero scale on each axis up the chain, or the matrix has no inverse.
    return glm::vec3(glm::inverse(LocalToWorldMatrix()) * glm::vec4(world, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world)
{
    const Transform* parent = Parent();
    SetLocalPosition(parent != nullptr ? parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world)
{
    const Transform* parent = Parent();
    // Undoes the parent's turn first: under a parent turned 90 degrees about y, a world turn of
    // 120 is stored as 30.
    SetLocalRotation(parent != nullptr ? glm::inverse(parent->Rotation()) * world : world);
}

void Transform::SetPositionAndRotation(const glm::vec3& world, const glm::quat& rotation)
{
    SetPosition(world);
    SetRotation(rotation);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& up)
{
    glm::vec3 dir = worldTarget - Position();
    if (glm::length(dir) < 1e-6f) {
        return;
    }
    if (up == glm::vec3(0, 1, 0)) {
        SetRotation(LookRotation(dir));
        return;
    }
    dir = glm::normalize(dir);
    glm::vec3 right = glm::cross(up, dir);
    if (glm::length(right) < 1e-6f) {
        right = glm::vec3(1, 0, 0);
    }
    // The cross product is shorter than one unless up is perpendicular to dir, for example 0.5 at
    // 30 degrees, and the matrix needs unit columns.
    right = glm::normalize(right);
    SetRotation(glm::quat_cast(glm::mat3(right, glm::cross(dir, right), dir)));
}

glm::quat Transform::FromEuler(const glm::vec3& degrees)
{
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

namespace {
float Wrap360(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    // fmod keeps the sign: -90 becomes 270, and 725 becomes 5.
    if (d < 0.0f) {
        d += 360.0f;
    }
    // A tiny negative such as -0.000001 rounds to exactly 360 when 360 is added, which would fall
    // outside the range.
    return d >= 360.0f ? 0.0f : d;
}
} // namespace

glm::vec3 Transform::ToEuler(const glm::quat& rotation)
{
    // R = Ry * Rx * Rz; glm matrices are column-major, so m[c][r].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    auto at = [&m](int r, int c) { return m[c][r]; };
    float sx = -at(1, 2);
    float x;
    float y;
    float z;
    // The limit is about 89.7 degrees of x; nearer the pole both atan2 arguments shrink towards
    // zero. Here x stays within 90 degrees either way, so a turn of 120 about x comes back as (60,
    // 180, 180), the same rotation.
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Looking straight up or down: the y and z turns are the same axis, so all of it goes to y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Looking down, this angle is y minus z: (90, 50, 20) comes back as (90, 30, 0). Looking
        // up, it is their sum.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0.0f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

} // namespace dz
