#pragma once

#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/Collider.hpp"
#include "support/WorldFixture.hpp"

#include <glm/vec3.hpp>
#include <string>

namespace dz::test {

// A World with helpers to lay out small levels of box colliders and put walkers on them.
class NavFixture : public WorldFixture {
  protected:
    // A box collider of the given world size whose object sits at position, turned yaw degrees about y.
    GameObject& Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, float yaw = 0.0f);
    // A 30 x 30 ground whose top is at y = 0, centred on the origin.
    GameObject& Ground(float side = 30.0f);
    NavMeshAgent& Walker(const glm::vec3& position, const std::string& name = "Walker");

    Navigation& Nav() { return Navigation::Of(world); }
};

// Horizontal distance: heights on the mesh are only as fine as its height cells.
float FlatDistance(const glm::vec3& a, const glm::vec3& b);

} // namespace dz::test
