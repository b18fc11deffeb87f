/*
 * Turns the world into a list of unit meshes with a matrix and a colour each, plus the camera's
 * matrices, ready to draw. GatherShapes collects shape renderers, then sprites, then colliders
 * that no renderer speaks for. GatherScene picks the camera, removes what lies outside its view,
 * and orders the rest so that opaque items come first and see-through ones follow from far to
 * near. Sprites with pixels travel apart as cards when the caller asks for them. The matrices rely
 * on unit meshes that reach from -1 to 1 on each axis, which is why sizes are halved before
 * scaling.
 */
#include "platform/render/SceneView.hpp"

#include "platform/camera/Camera.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Transform.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ImageEffect.hpp"
#include "platform/physics/WorldShape.hpp"
#include "platform/ui/SpriteRenderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <unordered_set>

namespace dz {

namespace {

constexpr float kNear = 0.1f;
constexpr float kFar = 5000.0f;

glm::vec4 PaletteColor(const Collider& collider)
{
    // A steady pick from a muted palette by name: the same object looks the same in every run.
    static constexpr glm::vec4 kPalette[] = {
        {0.55f, 0.45f, 0.35f, 1.0f}, {0.35f, 0.55f, 0.30f, 1.0f}, {0.60f, 0.60f, 0.62f, 1.0f},
        {0.70f, 0.35f, 0.25f, 1.0f}, {0.30f, 0.40f, 0.65f, 1.0f}, {0.75f, 0.65f, 0.30f, 1.0f},
    };
    // Objects that share a name share a colour, and with six entries different names can meet on
    // one too.
    std::size_t pick = std::hash<std::string>{}(collider.gameObject().Name()) % std::size(kPalette);
    return kPalette[pick];
}

void AddShape(const WorldShape& shape, const glm::vec4& color, std::vector<DrawItem>& out)
{
    // Rotation and position only, since the shape's own measures already carry its size. Each mesh
    // is scaled by half extents or a radius.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), shape.Center()) * glm::mat4_cast(shape.Rotation());
    switch (shape.Kind()) {
    case ColliderShape::Box: out.push_back({UnitMesh::Cube, glm::scale(place, shape.HalfExtents()), color}); break;
    case ColliderShape::Sphere:
        out.push_back({UnitMesh::Sphere, glm::scale(place, glm::vec3(shape.Radius())), color});
        break;
    case ColliderShape::Capsule: {
        // The unit cylinder stands along y; turn it onto the capsule's own axis.
        glm::mat4 axis(1.0f);
        // Axis 0 is x and 2 is z; y needs no turn. Minus 90 degrees about z carries +y to +x, and
        // plus 90 about x carries +y to +z.
        if (shape.Axis() == 0) {
            axis = glm::rotate(axis, glm::radians(-90.0f), glm::vec3(0, 0, 1));
        } else if (shape.Axis() == 2) {
            axis = glm::rotate(axis, glm::radians(90.0f), glm::vec3(1, 0, 0));
        }
        glm::mat4 along = place * axis;
        float r = shape.Radius();
        float h = shape.HalfSegment();
        out.push_back({UnitMesh::Cylinder, glm::scale(along, glm::vec3(r, h, r)), color});
        // The caps start from the unscaled matrix, so they stay round whatever the cylinder's
        // length. With radius 0.5 and half segment 1 the cylinder spans -1 to 1 and the caps reach
        // -1.5 and 1.5, a full length of 3.
        for (float end : {-h, h}) {
            glm::mat4 cap = glm::translate(along, glm::vec3(0.0f, end, 0.0f));
            out.push_back({UnitMesh::Sphere, glm::scale(cap, glm::vec3(r)), color});
        }
        break;
    }
    }
}

// A picture the scene names but this build cannot show: a steady colour of its name stands in for it, picked as
// the interface picks the colour of an image's picture, so a different picture looks different.
glm::vec4 StandInColor(const SpriteRenderer& renderer)
{
    return renderer.sprite.StandInColor() * renderer.color;
}

// A sprite is a flat card in the object's x-y plane, a hundred picture pixels to the unit, placed by its pivot.
glm::mat4 SpriteModel(const SpriteRenderer& renderer, bool& shown)
{
    constexpr float kPixelsPerUnit = 100.0f;
    constexpr float kHalfThickness = 0.001f;
    const Sprite& sprite = renderer.sprite;
    glm::vec2 size(static_cast<float>(sprite.Width()) / kPixelsPerUnit,
                   static_cast<float>(sprite.Height()) / kPixelsPerUnit);
    // A sprite with no width or height has nothing to show. The matrix is still returned, so
    // callers must look at shown before using it.
    shown = size.x > 0.0f && size.y > 0.0f;
    const Transform& t = renderer.gameObject().transform();
    glm::mat4 place = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) *
                      glm::scale(glm::mat4(1.0f), t.LossyScale());
    // Moves the card so that its pivot lands on the object's origin. A 200 by 100 pixel sprite
    // measures 2 by 1 units: pivot (0.5, 0.5) gives no shift, while pivot (0, 0) shifts the middle
    // by (1, 0.5).
    glm::vec2 middle = (glm::vec2(0.5f) - sprite.Pivot()) * size;
    // The small depth is not zero because a zero scale would leave the matrix without an inverse.
    return glm::scale(glm::translate(place, glm::vec3(middle, 0.0f)), glm::vec3(size * 0.5f, kHalfThickness));
}

void AddSprite(const SpriteRenderer& renderer, std::vector<DrawItem>& out)
{
    bool shown = false;
    glm::mat4 model = SpriteModel(renderer, shown);
    if (shown) {
        out.push_back({UnitMesh::Cube, model, StandInColor(renderer)});
    }
}

UnitMesh MeshOf(ShapeRenderer::Shape shape)
{
    if (shape == ShapeRenderer::Shape::Sphere) {
        return UnitMesh::Sphere;
    }
    if (shape == ShapeRenderer::Shape::Cylinder) {
        return UnitMesh::Cylinder;
    }
    // Colliders would end up here as well, so AddOwnShape filters that kind out before asking.
    return UnitMesh::Cube;
}

void AddOwnShape(const ShapeRenderer& renderer, std::vector<DrawItem>& out)
{
    const Transform& t = renderer.gameObject().transform();
    glm::mat4 place = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation()) *
                      glm::scale(glm::mat4(1.0f), t.LossyScale());
    if (renderer.shape != ShapeRenderer::Shape::Colliders) {
        // Centre and size are in the object's own space: they are applied inside its position,
        // rotation and scale, so the shape follows the object. The parts below work the same way
        // and are added to the main shape, not drawn instead of it.
        glm::mat4 model = glm::scale(glm::translate(place, renderer.center), renderer.size * 0.5f);
        out.push_back({MeshOf(renderer.shape), model, renderer.color});
    }
    for (const ShapeRenderer::Part& part : renderer.parts) {
        // A part of this kind names no mesh of its own.
        if (part.shape == ShapeRenderer::Shape::Colliders) {
            continue;
        }
        glm::mat4 model = glm::scale(glm::translate(place, part.center), part.size * 0.5f);
        out.push_back({MeshOf(part.shape), model, part.color});
    }
}

bool Finite(const glm::mat4& m)
{
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            if (!std::isfinite(m[c][r])) {
                return false;
            }
        }
    }
    return true;
}

// The six planes of the view volume, each as (normal, distance) with the inside positive.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& viewProjection)
{
    // GLM stores columns, so after the transpose m[0] to m[3] are the rows of the matrix. A point
    // is inside when -w <= x <= w, and likewise for y and z; row 3 plus or minus another row gives
    // each of these tests as a plane. The z pair fits the -1 to 1 depth range of the projection
    // GatherScene builds.
    glm::mat4 m = glm::transpose(viewProjection);
    std::array<glm::vec4, 6> planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    for (glm::vec4& p : planes) {
        float length = glm::length(glm::vec3(p));
        if (length > 0.0f) {
            // With normals of length one, a plane's result is a distance in world units, which
            // Visible can compare with a radius.
            p /= length;
        }
    }
    return planes;
}

// Every unit mesh fits in a sphere of radius sqrt(3) around its middle (the cube's corners).
bool Visible(const DrawItem& item, const std::array<glm::vec4, 6>& planes)
{
    glm::vec3 middle(item.model[3]);
    // The length of each of the first three columns is the scale along that axis, and the largest
    // is taken for all. A box with half extents (3, 1, 1) gets a radius of about 5.2 although its
    // corners lie only 3.3 away, so the test may keep an item just outside the view but does not
    // drop one that reaches into it.
    float stretch = std::max({glm::length(glm::vec3(item.model[0])), glm::length(glm::vec3(item.model[1])),
                              glm::length(glm::vec3(item.model[2]))});
    float radius = stretch * 1.7321f;
    return std::all_of(planes.begin(), planes.end(),
                       [&](const glm::vec4& p) { return glm::dot(glm::vec3(p), middle) + p.w >= -radius; });
}

} // namespace

std::vector<DrawItem> GatherShapes(World& world)
{
    return GatherShapes(world, nullptr);
}

std::vector<DrawItem> GatherShapes(World& world, std::vector<SpriteCard>* cards)
{
    std::vector<DrawItem> all;
    std::vector<ShapeRenderer*> renderers;
    world.FindObjectsOfType<ShapeRenderer>(renderers, true);
    // Objects whose look is their renderer's to say: their colliders are not drawn on their own.
    std::unordered_set<const GameObject*> spoken;
    for (ShapeRenderer* renderer : renderers) {
        // Noted before the enabled check: an object whose renderer is switched off must not fall
        // back to showing its colliders in palette colours.
        spoken.insert(&renderer->gameObject());
        if (renderer->IsActiveAndEnabled() &&
            (renderer->shape != ShapeRenderer::Shape::Colliders || !renderer->parts.empty())) {
            AddOwnShape(*renderer, all);
        }
    }

    std::vector<SpriteRenderer*> sprites;
    world.FindObjectsOfType<SpriteRenderer>(sprites);
    for (const SpriteRenderer* renderer : sprites) {
        if (!renderer->IsActiveAndEnabled() || !renderer->sprite) {
            continue;
        }
        bool shown = false;
        if (cards != nullptr && renderer->sprite.HasPixels()) {
            glm::mat4 model = SpriteModel(*renderer, shown);
            // Checked here because GatherScene tests cards only against the view, whereas it
            // checks items for finite matrices itself.
            if (shown && Finite(model)) {
                cards->push_back({model, renderer->color, renderer->sprite});
            }
        } else {
            AddSprite(*renderer, all);
        }
    }

    std::vector<Collider*> colliders;
    world.FindObjectsOfType<Collider>(colliders);
    for (Collider* collider : colliders) {
        if (collider->isTrigger || !collider->IsActiveAndEnabled()) {
            continue;
        }
        glm::vec4 color = PaletteColor(*collider);
        if (spoken.count(&collider->gameObject()) != 0) {
            const ShapeRenderer* renderer = collider->GetComponent<ShapeRenderer>();
            // An object with a renderer shows its colliders only if that renderer is enabled and
            // set to Colliders, and then in the renderer's colour. With any other shape the
            // renderer has already drawn the object.
            if (renderer == nullptr || !renderer->IsActiveAndEnabled() ||
                renderer->shape != ShapeRenderer::Shape::Colliders) {
                continue;
            }
            color = renderer->color;
        }
        WorldShape shape =
            WorldShape::Make(WorldShape::Params::Of(*collider), WorldShape::Placement::Of(collider->gameObject()));
        if (!shape.IsFinite()) {
            continue;
        }
        AddShape(shape, color, all);
    }

    return all;
}

SceneView GatherScene(World& world, float aspect)
{
    SceneView view;
    // The view used when there is no camera: 50 up and 50 back, looking down at 45 degrees, so the
    // middle of the picture is the world's origin.
    glm::vec3 eye(0.0f, 50.0f, -50.0f);
    glm::vec3 forward = glm::normalize(glm::vec3(0.0f, -1.0f, 1.0f));
    glm::vec3 up(0.0f, 1.0f, 0.0f);
    float fov = 60.0f;
    Camera* camera = Camera::Main(world);
    // With no main camera, the first enabled one found serves instead. hasCamera stays false only
    // if that fails as well.
    if (camera == nullptr) {
        std::vector<Camera*> cameras;
        world.FindObjectsOfType(cameras);
        auto first = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return c->IsActiveAndEnabled(); });
        camera = first != cameras.end() ? *first : nullptr;
    }
    if (camera != nullptr) {
        std::vector<ImageEffect*> effects;
        camera->gameObject().GetComponents(effects);
        for (const ImageEffect* effect : effects) {
            // Only a material that has been made holds the values the effect last handed it.
            if (effect->IsActiveAndEnabled() && effect->HasMaterial() &&
                effect->shader == PostPass::kBrightnessContrast) {
                PostPass pass;
                pass.brightness = effect->GetFloat("_Brightness");
                pass.contrast = effect->GetFloat("_Contrast");
                // A pass with a NaN or infinite value is left out, and the other effects still
                // apply.
                if (std::isfinite(pass.brightness) && std::isfinite(pass.contrast)) {
                    view.post.push_back(pass);
                }
            }
        }
        const Transform& t = camera->gameObject().transform();
        eye = t.Position();
        forward = t.Forward();
        up = t.Up();
        fov = camera->fieldOfView;
        view.hasCamera = true;
    }
    view.eye = eye;
    // The game's axes are left-handed: x right, y up, z forward.
    view.view = glm::lookAtLH(eye, eye + forward, up);
    // The field of view is the vertical angle. An aspect of zero or less, or NaN, falls back to a
    // square picture instead of dividing by it.
    view.projection = glm::perspectiveLH_NO(glm::radians(fov), aspect > 0.0f ? aspect : 1.0f, kNear, kFar);

    std::vector<SpriteCard> cards;
    std::vector<DrawItem> all = GatherShapes(world, &cards);
    std::array<glm::vec4, 6> planes = FrustumPlanes(view.projection * view.view);
    for (SpriteCard& card : cards) {
        // A card's matrix scales the unit cube, so the same bounding sphere test fits it.
        if (Visible({UnitMesh::Cube, card.model, card.color}, planes)) {
            view.cards.push_back(std::move(card));
        }
    }
    std::vector<DrawItem> seeThrough;
    view.items.reserve(all.size());
    for (DrawItem& item : all) {
        // The finite check also protects the sort below: a NaN distance would break the consistent
        // order that stable_sort requires.
        if (!Finite(item.model) || !Visible(item, planes)) {
            continue;
        }
        (item.color.a < 1.0f ? seeThrough : view.items).push_back(item);
    }
    // Puts items with the same mesh next to each other, and keeps the order they were gathered in
    // within each mesh.
    std::stable_sort(view.items.begin(), view.items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.mesh < b.mesh; });
    // Has to be taken before the see-through items are appended: it marks where the opaque items
    // end and the blended ones begin.
    view.opaqueCount = view.items.size();
    auto distance = [&](const DrawItem& item) { return glm::length(glm::vec3(item.model[3]) - eye); };
    // Blending needs what lies behind to be drawn already, so the farthest comes first. Distance
    // is measured from the eye to each item's middle, not to its nearest surface.
    std::stable_sort(seeThrough.begin(), seeThrough.end(),
                     [&](const DrawItem& a, const DrawItem& b) { return distance(a) > distance(b); });
    view.items.insert(view.items.end(), seeThrough.begin(), seeThrough.end());
    return view;
}

} // namespace dz
