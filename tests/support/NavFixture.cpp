/*
 * Builds test levels by creating objects in the fixture's world, placing them and adding a
 * collider or a nav agent.
 */
#include "support/NavFixture.hpp"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace dz::test {

GameObject& NavFixture::Box(const std::string& name, const glm::vec3& position, const glm::vec3& size, float yaw)
{
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(position);
    o.transform().SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
    // The size goes on the collider, not into the transform's scale.
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

GameObject& NavFixture::Ground(float side)
{
    // A centre at -0.5 plus half the height of 1 puts the top at 0.
    return Box("Ground", {0.0f, -0.5f, 0.0f}, {side, 1.0f, side});
}

NavMeshAgent& NavFixture::Walker(const glm::vec3& position, const std::string& name)
{
    GameObject& o = world.CreateGameObject(name);
    o.transform().SetPosition(position);
    return o.AddComponent<NavMeshAgent>();
}

float FlatDistance(const glm::vec3& a, const glm::vec3& b)
{
    // Dropping y, (0, 5, 0) and (3, 9, 4) are 5 apart.
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

} // namespace dz::test
