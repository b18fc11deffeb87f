/*
 * Reads the route from the object's children on each call and caches nothing, so moving a child
 * moves its waypoint.
 */
#include "platform/kit/WaypointGroup.hpp"

#include "platform/core/GameObject.hpp"

namespace dz {

std::vector<glm::vec3> WaypointGroup::Points() const
{
    std::vector<glm::vec3> points;
    for (const GameObject* child : gameObject().Children()) {
        if (!child->IsDestroyed()) {
            points.push_back(child->transform().Position());
        }
    }
    return points;
}

} // namespace dz

namespace dz {

std::size_t WaypointGroup::Count() const
{
    return gameObject().Children().size();
}

glm::vec3 WaypointGroup::PointAt(std::size_t index) const
{
    const auto& children = gameObject().Children();
    // An index past the end, as with no children, gives the group's own position.
    return index < children.size() ? children[index]->transform().Position() : transform().Position();
}

} // namespace dz
