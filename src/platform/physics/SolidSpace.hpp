#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

class btBroadphaseInterface;
class btCollisionObject;
class btRigidBody;
class btCollisionDispatcher;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;
struct btOverlapFilterCallback;

namespace dz {

struct BodyProxy;
struct ColliderProxy;

// The Bullet dynamics world of solid colliders: static level geometry, and the rigid bodies with the solids
// they carry as one compound shape each. Steps the bodies and answers ray casts against solids. Triggers are
// not in it. Owned by the Physics service, which tells it every change; the records it works on stay the
// service's.
//
// Every object's broadphase group is the bit of its layer and its mask is all layers, so a ray (group all,
// mask the caller's) passes Bullet's two-way filter exactly when the object's layer is in the ray's mask.
// Which pairs of objects collide is decided by a filter of its own: only pairs with a dynamic body.
class SolidSpace {
  public:
    struct BodySettings {
        bool kinematic = false;
        bool useGravity = true;
        bool freezeRotation = false;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.0f;
    };

    SolidSpace();
    ~SolidSpace();
    SolidSpace(const SolidSpace&) = delete;
    SolidSpace& operator=(const SolidSpace&) = delete;

    void SetGravity(const glm::vec3& gravity);

    // A static solid, from its proxy's current shape: added, moved or resized, or taken out while its shape is
    // not finite.
    void PlaceStatic(ColliderProxy& proxy, bool resized);
    void SetStaticLayer(ColliderProxy& proxy, int layer);
    void RemoveStatic(ColliderProxy& proxy);

    // (Re)makes a body's compound from the current shapes of its solids, and the Bullet body itself.
    void BuildBody(BodyProxy& body, const BodySettings& settings, float step, const glm::vec3& linearVelocity,
                   const glm::vec3& angularVelocity);
    void Configure(BodyProxy& body, const BodySettings& settings, float step);
    // A kinematic body goes there over the next step; a dynamic one is put there at once.
    void PlaceBody(BodyProxy& body);
    void SetBodyGroup(BodyProxy& body, int group);
    // A solid leaves its body: its shape stays alive, unnamed, inside the compound until the body is rebuilt.
    void ReleaseSolid(BodyProxy& body, ColliderProxy& solid);
    void RemoveBody(BodyProxy& body);

    void SetVelocity(BodyProxy& body, const glm::vec3& velocity);
    void ApplyForce(BodyProxy& body, const glm::vec3& force);
    void ReadMotion(const BodyProxy& body, glm::vec3& position, glm::quat& rotation, glm::vec3& velocity) const;
    glm::vec3 AngularVelocity(const BodyProxy& body) const;

    // Whether Bullet has put the body to sleep: at rest, and left out of the steps until woken.
    bool Sleeping(const BodyProxy& body) const;
    void Step(float seconds);

    // The nearest solid on a layer in mask; the ray's direction is a unit vector.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                 ColliderProxy*& hit, float& distance, glm::vec3& normal) const;

  private:
    // Wakes the sleeping dynamic bodies at or near the object, which is changing or going.
    void WakeAround(const btCollisionObject& object);

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    glm::vec3 gravity_{0.0f};
    // The dynamic bodies in the world, in no order: the only ones that sleep. A level with thousands of
    // kinematic units and a few loose boxes looks at the boxes only when a solid changes.
    std::vector<btRigidBody*> dynamic_;
};

} // namespace dz
