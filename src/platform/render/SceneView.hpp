#pragma once

#include "platform/core/Component.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/ui/Sprite.hpp"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace dz {

class World;

// The unit meshes a drawn shape is made of: a cube from -1 to 1, a sphere of radius 1, a cylinder of radius 1
// from y = -1 to y = 1.
enum class UnitMesh { Cube, Sphere, Cylinder };

// How a scene object looks: its colour, and either the shapes of its solid colliders or a shape of its own
// (a rotor, a parachute, a pickup whose collider is only a trigger volume). Optional: an object without one
// still shows its solid colliders, in a steady colour picked from its name, so that every level shows without
// having to say how. A colour with an opacity below 1 is see-through (the zone's wall). Disabled, it hides
// the object's shapes: the body the player looks out of is not drawn. Owned by its object.
class ShapeRenderer : public Component {
  public:
    enum class Shape { Colliders, Box, Sphere, Cylinder };

    glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};
    Shape shape = Shape::Colliders;
    // An own shape's middle and full size in the object's space (so scaled and turned with it).
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    // Further shapes drawn with the object, in its space, whatever its main look: a soldier's legs and rifle
    // around the body its colliders draw, a dog's four legs, a pickup's sign above its crate.
    struct Part {
        Shape shape = Shape::Box;
        glm::vec3 center{0.0f};
        glm::vec3 size{1.0f};
        glm::vec4 color{0.7f, 0.7f, 0.7f, 1.0f};
    };
    std::vector<Part> parts;
};

// A full-screen effect of the viewing camera that this renderer can draw, with its parameters as its material
// holds them. Brightness and contrast: colour = (colour x brightness - 0.5) x contrast + 0.5.
struct PostPass {
    static constexpr const char* kBrightnessContrast = "BrightnessContrast";
    float brightness = 1.0f;
    float contrast = 1.0f;
};

struct DrawItem {
    UnitMesh mesh = UnitMesh::Cube;
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
};

// A sprite with pixels, shown as a flat card: the unit square from -1 to 1 in x and y placed by model, its
// picture tinted by color.
struct SpriteCard {
    glm::mat4 model{1.0f};
    glm::vec4 color{1.0f};
    Sprite sprite;
};

// What one picture of the scene shows, worked out without any graphics library: the camera's matrices and one
// item per unit mesh to draw. Kept apart from drawing so that it can be read, and measured, on its own.
struct SceneView {
    bool hasCamera = false;
    glm::vec3 eye{0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    // Opaque items grouped by mesh (one instanced draw per run), then see-through ones from far to near.
    std::vector<DrawItem> items;
    std::size_t opaqueCount = 0;
    // Sprites with pixels, drawn after the opaque items and before the see-through ones.
    std::vector<SpriteCard> cards;
    // The viewing camera's effects, in their order on it, over the whole picture (interface included).
    std::vector<PostPass> post;
};

// Every enabled solid collider, own shape and sprite on an active object, seen from the main camera (or the first
// active camera, or, without any, from a fixed point above the origin), batched for drawing. Triggers are volumes the
// player does not see and are left out; items wholly outside the camera's view are culled.
SceneView GatherScene(World& world, float aspect);
// The same shapes and sprites, seen from nowhere: none left out for lying outside a camera's view, in the scene's
// order.
std::vector<DrawItem> GatherShapes(World& world);
// The same, but sprites with pixels go into cards, when given, rather than being drawn as stand-in colours.
std::vector<DrawItem> GatherShapes(World& world, std::vector<SpriteCard>* cards);

} // namespace dz
