#pragma once

#include "platform/core/Component.hpp"
#include "platform/physics/Collider.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace dz {

class World;

// The colour a scene object is drawn in. Optional: an object without one gets a steady colour from its name,
// so that every collider of a level shows without the level having to say how.
class ShapeRenderer : public Component {
  public:
    glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};
};

// The unit meshes a drawn shape is made of: a cube from -1 to 1, a sphere of radius 1, a cylinder of radius 1
// from y = -1 to y = 1.
enum class UnitMesh { Cube, Sphere, Cylinder };

struct DrawItem {
    UnitMesh mesh = UnitMesh::Cube;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// What one picture of the scene shows, worked out without any graphics library: the camera's matrices and one
// item per unit mesh to draw. Kept apart from drawing so that it can be read, and measured, on its own.
struct SceneView {
    bool hasCamera = false;
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    std::vector<DrawItem> items;
};

// Every enabled solid collider on an active object, seen from the main camera (or, without one, from a
// fixed point above the origin). Triggers are volumes the player does not see and are left out.
SceneView GatherScene(World& world, float aspect);

} // namespace dz
