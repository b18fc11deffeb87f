#include "platform/render/SceneView.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/WorldShape.hpp"

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

namespace dz {

namespace {

constexpr float kNear = 0.1f;
constexpr float kFar = 5000.0f;

glm::vec4 ColorOf(const Collider& collider)
{
    if (const ShapeRenderer* own = collider.GetComponent<ShapeRenderer>()) {
        return own->color;
    }
    // A steady pick from a muted palette by name: the same object looks the same in every run.
    static constexpr glm::vec4 kPalette[] = {
        {0.55f, 0.45f, 0.35f, 1.0f}, {0.35f, 0.55f, 0.30f, 1.0f}, {0.60f, 0.60f, 0.62f, 1.0f},
        {0.70f, 0.35f, 0.25f, 1.0f}, {0.30f, 0.40f, 0.65f, 1.0f}, {0.75f, 0.65f, 0.30f, 1.0f},
    };
    std::size_t pick = std::hash<std::string>{}(collider.gameObject().Name()) % std::size(kPalette);
    return kPalette[pick];
}

void AddShape(const WorldShape& shape, const glm::vec4& color, std::vector<DrawItem>& out)
{
    glm::mat4 place = glm::translate(glm::mat4(1.0f), shape.Center()) * glm::mat4_cast(shape.Rotation());
    switch (shape.Kind()) {
    case ColliderShape::Box: out.push_back({UnitMesh::Cube, glm::scale(place, shape.HalfExtents()), color}); break;
    case ColliderShape::Sphere:
        out.push_back({UnitMesh::Sphere, glm::scale(place, glm::vec3(shape.Radius())), color});
        break;
    case ColliderShape::Capsule: {
        // The unit cylinder stands along y; turn it onto the capsule's own axis.
        glm::mat4 axis(1.0f);
        if (shape.Axis() == 0) {
            axis = glm::rotate(axis, glm::radians(-90.0f), glm::vec3(0, 0, 1));
        } else if (shape.Axis() == 2) {
            axis = glm::rotate(axis, glm::radians(90.0f), glm::vec3(1, 0, 0));
        }
        glm::mat4 along = place * axis;
        float r = shape.Radius();
        float h = shape.HalfSegment();
        out.push_back({UnitMesh::Cylinder, glm::scale(along, glm::vec3(r, h, r)), color});
        for (float end : {-h, h}) {
            glm::mat4 cap = glm::translate(along, glm::vec3(0.0f, end, 0.0f));
            out.push_back({UnitMesh::Sphere, glm::scale(cap, glm::vec3(r)), color});
        }
        break;
    }
    }
}

} // namespace

SceneView GatherScene(World& world, float aspect)
{
    SceneView view;
    glm::vec3 eye(0.0f, 50.0f, -50.0f);
    glm::vec3 forward = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    float fov = 60.0f;
    if (Camera* camera = Camera::Main(world)) {
        const Transform& t = camera->gameObject().transform();
        eye = t.Position();
        forward = t.Forward();
        up = t.Up();
        fov = camera->fieldOfView;
        view.hasCamera = true;
    }
    // The game's axes are left-handed: x right, y up, z forward.
    view.view = glm::lookAtLH(eye, eye + forward, up);
    view.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, kNear, kFar);

    std::vector<Collider*> colliders;
    world.FindObjectsOfType<Collider>(colliders);
    for (Collider* collider : colliders) {
        if (collider->isTrigger || !collider->IsActiveAndEnabled()) {
            continue;
        }
        WorldShape shape =
            WorldShape::Make(WorldShape::Params::Of(*collider), WorldShape::Placement::Of(collider->gameObject()));
        if (!shape.IsFinite()) {
            continue;
        }
        AddShape(shape, ColorOf(*collider), view.items);
    }
    return view;
}

} // namespace dz
