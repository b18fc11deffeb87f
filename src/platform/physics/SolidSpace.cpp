#include "platform/physics/SolidSpace.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <algorithm>
#include <bit>
#include <btBulletDynamicsCommon.h>
#include <cmath>

namespace dz {

namespace {

// Bullet misbehaves on shapes of no size; anything smaller than this is made this small.
constexpr float kMinimumExtent = 1e-4f;
// Objects that must never pair or be hit: bodies that carry no solid.
constexpr int kNoContacts = 1;
constexpr int kAllLayers = -1;
// A dynamic body slower than this, moving and turning, for Bullet's deactivation time (2 s) is put to sleep:
// left out of the steps until something wakes it. Slow enough that a body sliding or rolling to a stop is not
// frozen on its way; a body resting on the ground shakes far slower.
constexpr float kSleepSpeed = 0.05f; // m/s
constexpr float kSleepTurn = 0.05f;  // rad/s
// How near a sleeping body must be to a solid that changed to be woken by it.
constexpr float kWakeMargin = 0.05f;

btVector3 ToBullet(const glm::vec3& v)
{
    return {v.x, v.y, v.z};
}
btQuaternion ToBullet(const glm::quat& q)
{
    return {q.x, q.y, q.z, q.w};
}
glm::vec3 FromBullet(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}
glm::quat FromBullet(const btQuaternion& q)
{
    // glm's constructor takes w first while Bullet's takes it last; mixing them up would compile
    // and give wrong rotations.
    return {q.w(), q.x(), q.y(), q.z()};
}

btTransform Pose(const glm::vec3& position, const glm::quat& rotation)
{
    return btTransform(ToBullet(rotation), ToBullet(position));
}

// Clamped so that the shift stays defined: layer 40 counts as 31. The shift is unsigned because
// layer 31 lands on the sign bit.
int LayerBit(int layer)
{
    return static_cast<int>(std::uint32_t{1} << static_cast<unsigned>(std::clamp(layer, 0, 31)));
}

std::unique_ptr<btCollisionShape> MakeShape(const WorldShape& shape)
{
    switch (shape.Kind()) {
    case ColliderShape::Box:
        return std::make_unique<btBoxShape>(ToBullet(glm::max(shape.HalfExtents(), glm::vec3(kMinimumExtent))));
    case ColliderShape::Sphere: return std::make_unique<btSphereShape>(std::max(shape.Radius(), kMinimumExtent));
    case ColliderShape::Capsule: {
        float radius = std::max(shape.Radius(), kMinimumExtent);
        // Bullet measures a capsule between the centres of its caps, not end to end: radius 0.5
        // and half segment 0.5 give length 1 and a total height of 2.
        float length = 2.0f * shape.HalfSegment();
        switch (shape.Axis()) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, length);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, length);
        default: return std::make_unique<btCapsuleShape>(radius, length);
        }
    }
    }
    // Reached only for a kind without a case above, so callers always get a shape.
    return std::make_unique<btSphereShape>(kMinimumExtent);
}

// Per-step factor 1 / (1 + drag * dt), written the way Bullet applies damping: v *= (1 - d)^dt.
float BulletDamping(float drag, float step)
{
    // No drag means no damping, and a step of zero must not reach the division by step below.
    if (drag <= 0.0f || step <= 0.0f) {
        return 0.0f;
    }
    double perStep = 1.0 / (1.0 + static_cast<double>(drag) * static_cast<double>(step));
    // Solves (1 - d)^step = perStep for d. With drag 2 and step 0.5, perStep is 0.5 and d is 1 -
    // 0.5^2 = 0.75; Bullet then computes 0.25^0.5 = 0.5, the factor wanted.
    return static_cast<float>(1.0 - std::pow(perStep, 1.0 / static_cast<double>(step)));
}

// Pairs need a dynamic body on one side; bodies carrying no solid pair with nothing.
struct SolidPairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override
    {
        const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
        // Static objects set no user index here and keep Bullet's default of -1, so they are not
        // mistaken for kNoContacts.
        if (a->getUserIndex() == kNoContacts || b->getUserIndex() == kNoContacts) {
            return false;
        }
        return !a->isStaticOrKinematicObject() || !b->isStaticOrKinematicObject();
    }
};

// The nearest hit whose collider's layer, as of the last sync, is in the mask. Bullet's filter already works
// per object; a body's group holds the layers of all its solids, so each child is checked again here.
struct NearestSolid : btCollisionWorld::RayResultCallback {
    explicit NearestSolid(std::uint32_t layers) : mask(layers)
    {
        // The ray belongs to every group, so an object added with kAllLayers passes its side of
        // the test and the ray's own mask decides.
        m_collisionFilterGroup = kAllLayers;
        m_collisionFilterMask = std::bit_cast<int>(layers);
        // The default subsimplex cast misses large boxes (a 400 m ground) from just above their face at some
        // points; the GJK cast does not.
        m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    // Bullet calls this for hits nearer than m_closestHitFraction, so an accepted hit simply
    // replaces the one before. A rejected hit returns the fraction unchanged, which leaves the ray
    // at its length: turning down a hit at 0.2 still lets one at 0.6 be found.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override
    {
        const btCollisionObject* object = result.m_collisionObject;
        ColliderProxy* proxy = nullptr;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->isCompound()) {
            // For a compound, Bullet reports the index of the child shape in m_triangleIndex. A
            // child given up by ReleaseSolid has a null user pointer and is passed over below.
            int child = result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            if (child >= 0 && child < compound->getNumChildShapes()) {
                proxy = static_cast<ColliderProxy*>(compound->getChildShape(child)->getUserPointer());
            }
        } else {
            proxy = static_cast<ColliderProxy*>(object->getUserPointer());
        }
        // Destroyed this frame: still in memory and in the world until the frame ends, but absent.
        if (proxy == nullptr || proxy->collider->IsDestroyed()) {
            return m_closestHitFraction;
        }
        // If a body has solids on layers 2 and 5 and the mask holds only 5, Bullet lets the whole
        // body through and the child on layer 2 is turned down here.
        if ((mask & (std::uint32_t{1} << static_cast<unsigned>(proxy->layer))) == 0) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = object;
        hit = proxy;
        normal = normalInWorldSpace ? result.m_hitNormalLocal
                                    : object->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        return result.m_hitFraction;
    }

    std::uint32_t mask;
    ColliderProxy* hit = nullptr;
    btVector3 normal{0, 0, 0};
};

} // namespace

SolidSpace::SolidSpace()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()), filter_(std::make_unique<SolidPairFilter>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get()))
{
    // This callback takes the place of Bullet's own group and mask test for pairs, so layers
    // decide what rays hit, not what collides.
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are asleep and refreshed by hand when they move, so a step touches only moving things.
    world_->setForceUpdateAllAabbs(false);
    // Stays zero: Configure gives each body its gravity from gravity_.
    world_->setGravity(btVector3(0, 0, 0));
}

SolidSpace::~SolidSpace() = default;

void SolidSpace::SetGravity(const glm::vec3& gravity)
{
    // Only stored; a body takes it up the next time Configure runs for it.
    gravity_ = gravity;
}

void SolidSpace::PlaceStatic(ColliderProxy& proxy, bool resized)
{
    if (!proxy.shapeFinite) {
        RemoveStatic(proxy);
        return;
    }
    bool fresh = proxy.staticObject == nullptr;
    if (!fresh) {
        // What rested on it or against it may have to fall or be pushed now.
        WakeAround(*proxy.staticObject);
    }
    if (fresh || resized) {
        if (!fresh) {
            world_->removeCollisionObject(proxy.staticObject.get());
        }
        proxy.solidShape = MakeShape(proxy.shape);
        if (fresh) {
            proxy.staticObject = std::make_unique<btCollisionObject>();
            proxy.staticObject->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            proxy.staticObject->setUserPointer(&proxy);
        }
        proxy.staticObject->setCollisionShape(proxy.solidShape.get());
        proxy.staticObject->setWorldTransform(Pose(proxy.shape.Center(), proxy.shape.Rotation()));
        proxy.layer = proxy.collider->gameObject().Layer();
        world_->addCollisionObject(proxy.staticObject.get(), LayerBit(proxy.layer), kAllLayers);
        proxy.staticObject->forceActivationState(ISLAND_SLEEPING);
        WakeAround(*proxy.staticObject);
        return;
    }
    proxy.staticObject->setWorldTransform(Pose(proxy.shape.Center(), proxy.shape.Rotation()));
    world_->updateSingleAabb(proxy.staticObject.get());
    WakeAround(*proxy.staticObject);
}

void SolidSpace::SetStaticLayer(ColliderProxy& proxy, int layer)
{
    proxy.layer = layer;
    if (proxy.staticObject != nullptr && proxy.staticObject->getBroadphaseHandle() != nullptr) {
        proxy.staticObject->getBroadphaseHandle()->m_collisionFilterGroup = LayerBit(layer);
        WakeAround(*proxy.staticObject);
    }
}

void SolidSpace::RemoveStatic(ColliderProxy& proxy)
{
    if (proxy.staticObject != nullptr) {
        WakeAround(*proxy.staticObject);
        world_->removeCollisionObject(proxy.staticObject.get());
        proxy.staticObject.reset();
    }
    proxy.solidShape.reset();
}

void SolidSpace::BuildBody(BodyProxy& body, const BodySettings& settings, float step, const glm::vec3& linearVelocity,
                           const glm::vec3& angularVelocity)
{
    RemoveBody(body);
    glm::quat toBody = glm::conjugate(body.rotation);
    auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.solids.size()));
    for (ColliderProxy* solid : body.solids) {
        // A solid whose numbers are not finite is left out until they are fixed.
        if (!solid->shapeFinite) {
            continue;
        }
        solid->solidShape = MakeShape(solid->shape);
        solid->solidShape->setUserPointer(solid);
        glm::vec3 offset = toBody * (solid->shape.Center() - body.position);
        compound->addChildShape(Pose(offset, toBody * solid->shape.Rotation()), solid->solidShape.get());
    }
    bool carriesSolids = compound->getNumChildShapes() > 0;
    if (carriesSolids) {
        body.shape = std::move(compound);
    } else {
        body.shape = std::make_unique<btEmptyShape>();
    }
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body.shape.get());
    info.m_startWorldTransform = Pose(body.position, body.rotation);
    body.body = std::make_unique<btRigidBody>(info);
    btRigidBody& rb = *body.body;
    rb.setUserIndex(carriesSolids ? 0 : kNoContacts);
    if (settings.kinematic) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    if (!carriesSolids) {
        rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    // A kinematic body never sleeps, so that whatever it runs into is woken and pushed. A dynamic one sleeps
    // once at rest: everything that could set it moving wakes it (a force, a velocity, a move, its settings, a
    // touch of a moving body, a solid near it changing or going).
    if (settings.kinematic) {
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setSleepingThresholds(kSleepSpeed, kSleepTurn);
    }
    rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Mass before adding: the world files a body that has none as static and never moves it.
    Configure(body, settings, step);
    world_->addRigidBody(&rb, carriesSolids ? body.group : 0, carriesSolids ? kAllLayers : 0);
    body.inWorld = true;
    if (!settings.kinematic) {
        dynamic_.push_back(&rb);
    }
    if (!settings.kinematic) {
        rb.setLinearVelocity(ToBullet(linearVelocity));
        rb.setAngularVelocity(settings.freezeRotation ? btVector3(0, 0, 0) : ToBullet(angularVelocity));
    }
}

void SolidSpace::Configure(BodyProxy& body, const BodySettings& settings, float step)
{
    if (body.body == nullptr) {
        return;
    }
    btRigidBody& rb = *body.body;
    if (settings.kinematic) {
        rb.setMassProps(0.0f, btVector3(0, 0, 0));
    } else {
        // New settings may set it moving.
        rb.activate(true);
        btVector3 inertia(0, 0, 0);
        if (body.shape->isCompound()) {
            body.shape->calculateLocalInertia(settings.mass, inertia);
        }
        rb.setMassProps(settings.mass, inertia);
    }
    rb.updateInertiaTensor();
    // The body's own gravity; BT_DISABLE_WORLD_GRAVITY keeps the world from overwriting it.
    rb.setGravity(settings.useGravity && !settings.kinematic ? ToBullet(gravity_) : btVector3(0, 0, 0));
    rb.setDamping(BulletDamping(settings.drag, step), BulletDamping(settings.angularDrag, step));
    rb.setAngularFactor(settings.freezeRotation ? 0.0f : 1.0f);
    if (settings.freezeRotation) {
        rb.setAngularVelocity(btVector3(0, 0, 0));
    }
}

void SolidSpace::PlaceBody(BodyProxy& body)
{
    if (body.body == nullptr) {
        return;
    }
    btRigidBody& rb = *body.body;
    btTransform pose = Pose(body.position, body.rotation);
    rb.setWorldTransform(pose);
    if (!rb.isKinematicObject()) {
        // A teleport: no sweep, so nothing in between is pushed.
        rb.setInterpolationWorldTransform(pose);
        rb.activate(true);
    }
    world_->updateSingleAabb(&rb);
}

void SolidSpace::SetBodyGroup(BodyProxy& body, int group)
{
    body.group = group;
    if (body.body != nullptr && body.body->getBroadphaseHandle() != nullptr && !body.solids.empty()) {
        body.body->getBroadphaseHandle()->m_collisionFilterGroup = group;
        body.body->activate(true);
        WakeAround(*body.body);
    }
}

// The compound still points to this shape, so it cannot be freed yet. The body takes ownership
// until RemoveBody, and the cleared user pointer keeps rays from reporting a collider that may be
// gone.
void SolidSpace::ReleaseSolid(BodyProxy& body, ColliderProxy& solid)
{
    if (solid.solidShape == nullptr) {
        return;
    }
    solid.solidShape->setUserPointer(nullptr);
    body.retiredShapes.push_back(std::move(solid.solidShape));
}

void SolidSpace::RemoveBody(BodyProxy& body)
{
    if (body.inWorld) {
        WakeAround(*body.body);
        if (auto at = std::find(dynamic_.begin(), dynamic_.end(), body.body.get()); at != dynamic_.end()) {
            *at = dynamic_.back();
            dynamic_.pop_back();
        }
        world_->removeRigidBody(body.body.get());
        body.inWorld = false;
    }
    body.body.reset();
    body.shape.reset();
    body.retiredShapes.clear();
}

void SolidSpace::SetVelocity(BodyProxy& body, const glm::vec3& velocity)
{
    if (body.body != nullptr) {
        body.body->setLinearVelocity(ToBullet(velocity));
        body.body->activate(true);
    }
}

void SolidSpace::ApplyForce(BodyProxy& body, const glm::vec3& force)
{
    if (body.body != nullptr) {
        body.body->applyCentralForce(ToBullet(force));
        body.body->activate(true);
    }
}

// The body must have been built. BuildBody puts Bullet's centre of mass at body.position, so the
// pose is read back with no offset.
void SolidSpace::ReadMotion(const BodyProxy& body, glm::vec3& position, glm::quat& rotation, glm::vec3& velocity) const
{
    const btTransform& pose = body.body->getWorldTransform();
    position = FromBullet(pose.getOrigin());
    rotation = FromBullet(pose.getRotation());
    velocity = FromBullet(body.body->getLinearVelocity());
}

// Read this before BuildBody, which discards the old spin; a body not yet built gives zero.
glm::vec3 SolidSpace::AngularVelocity(const BodyProxy& body) const
{
    return body.body != nullptr ? FromBullet(body.body->getAngularVelocity()) : glm::vec3(0.0f);
}

bool SolidSpace::Sleeping(const BodyProxy& body) const
{
    return body.body != nullptr && body.body->getActivationState() == ISLAND_SLEEPING;
}

void SolidSpace::WakeAround(const btCollisionObject& object)
{
    btVector3 min;
    btVector3 max;
    object.getCollisionShape()->getAabb(object.getWorldTransform(), min, max);
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    min -= margin;
    max += margin;
    for (btRigidBody* body : dynamic_) {
        btRigidBody& other = *body;
        if (&other == &object || other.getActivationState() != ISLAND_SLEEPING) {
            continue;
        }
        btVector3 otherMin;
        btVector3 otherMax;
        other.getAabb(otherMin, otherMax);
        if (TestAabbAgainstAabb2(min, max, otherMin, otherMax)) {
            other.activate(true);
        }
    }
}

void SolidSpace::Step(float seconds)
{
    // One step of exactly this length: no sub-steps, no interpolation.
    world_->stepSimulation(seconds, 0);
}

// The direction must have unit length for distance to be in world units. On a miss, hit, distance
// and normal are left untouched.
bool SolidSpace::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, std::uint32_t mask,
                         ColliderProxy*& hit, float& distance, glm::vec3& normal) const
{
    NearestSolid nearest(mask);
    btVector3 from = ToBullet(origin);
    btVector3 to = ToBullet(origin + direction * maxDistance);
    world_->rayTest(from, to, nearest);
    if (nearest.hit == nullptr) {
        return false;
    }
    hit = nearest.hit;
    // The fraction runs from 0 at the origin to 1 at maxDistance: 0.3 of 50 m is 15 m.
    distance = nearest.m_closestHitFraction * maxDistance;
    normal = glm::normalize(FromBullet(nearest.normal));
    return true;
}

} // namespace dz
