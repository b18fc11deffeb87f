/*
 * Carries the scene into the solid and trigger spaces, runs the fixed step and carries the results
 * back. Colliders and Rigidbodies have records here, and Sync compares each record with the scene
 * to decide what to rebuild, move or leave alone. A step goes through Sync, PushMotion, the
 * solver, WriteBack, RefreshTriggers, the trigger update and Deliver, in that order;
 * steppedBodies_ and lateTriggers_ hand work from Sync to the later stages. Changes are tracked by
 * counters: a record's stamp moves on with its geometry, and each consumer remembers the stamp it
 * last used.
 */
#include "platform/physics/Physics.hpp"

#include "platform/physics/BodyProxy.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/ColliderProxy.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SolidSpace.hpp"
#include "platform/physics/TriggerEvent.hpp"
#include "platform/physics/TriggerSpace.hpp"
#include "platform/physics/WorldShape.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>

namespace dz {

namespace {

bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The capsule direction is an integer and cannot be non-finite; Poll checks its range separately.
bool ParamsFinite(const WorldShape::Params& p)
{
    return Finite(p.center) && Finite(p.size) && std::isfinite(p.radius) && std::isfinite(p.height);
}

// Compared as bits: unlike with ==, 0 and -0 differ here, which merely sends RefreshShape down its
// full path, and a NaN equals itself.
bool SameBits(const glm::vec3& a, const glm::vec3& b)
{
    return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
           std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
           std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

bool SameBits(const glm::quat& a, const glm::quat& b)
{
    return SameBits(glm::vec3(a.x, a.y, a.z), glm::vec3(b.x, b.y, b.z)) &&
           std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
}

bool InTriggerSpace(ColliderRole role)
{
    return role == ColliderRole::Trigger || role == ColliderRole::BodySolid;
}

// A setting read from a Rigidbody: a bad value is reported once per change and replaced.
float Checked(float value, bool valid, float fallback, std::uint32_t& checked, bool& report)
{
    std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
    // report is written only when the bits changed, so the caller clears it between settings. A
    // mass of -1 sets report and returns 1 the first time; the next call with -1 leaves report
    // alone and still returns 1.
    if (bits != checked) {
        checked = bits;
        report = !valid;
    }
    return valid ? value : fallback;
}

// Takes the slot freed last, or grows the list by one empty entry. The slot holds null until the
// caller fills it, and freed slots stay null, so walks over these lists must skip null entries.
template <class T, class Slots> std::uint32_t TakeSlot(std::vector<std::unique_ptr<T>>& list, Slots& free)
{
    if (!free.empty()) {
        std::uint32_t slot = free.back();
        free.pop_back();
        return slot;
    }
    list.emplace_back();
    return static_cast<std::uint32_t>(list.size() - 1);
}

} // namespace

Physics& Physics::Of(World& world)
{
    if (Physics* physics = world.GetService<Physics>()) {
        return *physics;
    }
    return world.AddService<Physics>(world);
}

Physics::Physics(World& world)
    : world_(&world), gravity_(DefaultGravity()), solids_(std::make_unique<SolidSpace>()),
      triggers_(std::make_unique<TriggerSpace>())
{
    solids_->SetGravity(gravity_);
}

Physics::~Physics()
{
    // Bullet's world lets go of its objects as it is torn down, so it goes while they still exist.
    solids_.reset();
    // The components still hold pointers to their records; clearing them leaves none pointing at
    // freed memory once the lists go.
    for (auto& proxy : colliders_) {
        if (proxy != nullptr) {
            proxy->collider->proxy_ = nullptr;
        }
    }
    for (auto& body : bodies_) {
        if (body != nullptr) {
            body->rigidbody->proxy_ = nullptr;
        }
    }
}

void Physics::SetGravity(const glm::vec3& gravity)
{
    if (!Finite(gravity)) {
        world_->GetLog().Warning("Physics gravity must be a finite vector; kept as it was");
        return;
    }
    gravity_ = gravity;
    // SyncBody compares this with the version a body was last configured under, which is how a new
    // gravity reaches existing bodies at the next sync.
    ++gravityVersion_;
    solids_->SetGravity(gravity);
}

std::size_t Physics::OverlapCount() const
{
    return triggers_->PairCount();
}

// --- joining and leaving ---------------------------------------------------------------------------------

void Physics::Attach(Collider& collider)
{
    if (collider.proxy_ != nullptr) {
        return;
    }
    std::uint32_t slot = TakeSlot(colliders_, freeColliders_);
    auto proxy = std::make_unique<ColliderProxy>();
    proxy->collider = &collider;
    proxy->object = &collider.gameObject();
    // Slots are reused but serials count up, so Deliver can tell a collider that was disabled and
    // enabled again from the one an event was recorded for.
    proxy->serial = nextSerial_++;
    proxy->slot = slot;
    proxy->wasTrigger = collider.isTrigger;
    collider.proxy_ = proxy.get();
    colliders_[slot] = std::move(proxy);
    // The record has no role yet: rebind starts out true, so the next Sync places it. A ray cast
    // made before then sees this flag and syncs first.
    membersChanged_ = true;
}

void Physics::Detach(Collider& collider)
{
    ColliderProxy* proxy = collider.proxy_;
    if (proxy == nullptr) {
        return;
    }
    // The record is freed at the end of this method, so whatever refers to it is undone first: the
    // trigger space entry, the static object or the place in the body's list.
    triggers_->Remove(*proxy, true);
    if (proxy->role == ColliderRole::StaticSolid) {
        solids_->RemoveStatic(*proxy);
    }
    if (proxy->role == ColliderRole::BodySolid && proxy->body != nullptr) {
        BodyProxy& body = *proxy->body;
        // The body's compound can still have this solid's shape as a child (see
        // BodyProxy::retiredShapes), so the release comes before the record is freed, and
        // shapeDirty asks for a compound without it.
        solids_->ReleaseSolid(body, *proxy);
        body.solids.erase(std::find(body.solids.begin(), body.solids.end(), proxy));
        body.shapeDirty = true;
    }
    collider.proxy_ = nullptr;
    std::uint32_t slot = proxy->slot;
    colliders_[slot].reset();
    freeColliders_.push_back(slot);
}

void Physics::ColliderDestroyed(Collider& collider)
{
    // Detaching first clears proxy_, so Deliver takes this collider as gone and calls at most the
    // other side of each event.
    Detach(collider);
    // Its memory goes at the end of this frame, before the next fixed step: the other sides hear now.
    std::vector<TriggerEvent> now;
    // Uses a list of its own because batch_ belongs to OnFixedStep, which runs callbacks while
    // walking it.
    triggers_->TakeEventsOf(collider, now);
    Deliver(now);
}

void Physics::Attach(Rigidbody& rigidbody)
{
    if (rigidbody.proxy_ != nullptr) {
        return;
    }
    std::uint32_t slot = TakeSlot(bodies_, freeBodies_);
    auto body = std::make_unique<BodyProxy>();
    body->rigidbody = &rigidbody;
    body->slot = slot;
    rigidbody.proxy_ = body.get();
    bodies_[slot] = std::move(body);
    membersChanged_ = true;
    // The colliders under it may now belong to it.
    std::vector<Collider*> carried;
    rigidbody.gameObject().GetComponentsInChildren(carried);
    // A collider without a record needs no mark: it starts with rebind set when it gets one.
    for (Collider* c : carried) {
        if (c->proxy_ != nullptr) {
            c->proxy_->rebind = true;
        }
    }
}

void Physics::Detach(Rigidbody& rigidbody)
{
    BodyProxy* body = rigidbody.proxy_;
    if (body == nullptr) {
        return;
    }
    // Walks all colliders rather than body->solids, because triggers carried by the body point at
    // it too and are not in that list. A solid keeps its BodySolid role with a null body until
    // Place finds it a new one.
    for (auto& proxy : colliders_) {
        if (proxy != nullptr && proxy->body == body) {
            proxy->body = nullptr;
            proxy->rebind = true;
        }
    }
    solids_->RemoveBody(*body);
    membersChanged_ = true;
    rigidbody.proxy_ = nullptr;
    // These live on the component and would outlast the record; clearing them keeps old requests
    // from being replayed when it is enabled again.
    rigidbody.velocity_ = glm::vec3(0.0f);
    rigidbody.force_ = glm::vec3(0.0f);
    rigidbody.velocitySet_ = false;
    rigidbody.move_.reset();
    std::uint32_t slot = body->slot;
    bodies_[slot].reset();
    freeBodies_.push_back(slot);
}

// --- reading the scene ------------------------------------------------------------------------------------

void Physics::Sync(bool applyMoves)
{
    // A destroyed component reads as absent at once; it leaves now rather than when it is freed. The moves asked
    // for since the last step are made in the same walk over the bodies (a destroyed one's too, as it was before
    // it left), so that thousands of bodies are fetched from memory once rather than twice.
    for (auto& body : bodies_) {
        if (body == nullptr) {
            continue;
        }
        Rigidbody& rb = *body->rigidbody;
        if (applyMoves && rb.move_) {
            rb.transform().SetPosition(*rb.move_);
            rb.move_.reset();
        }
        if (rb.IsDestroyed()) {
            // Detach empties the slot without shrinking the list, so the walk can go on.
            Detach(rb);
        }
    }
    // One walk over the colliders does all that concerns each alone, for the same reason: leaving when destroyed,
    // reading the scene, and for a trigger that nothing will move during the step, its new place in the trigger
    // space. Those on dynamic bodies wait for the step to move them.
    lateTriggers_.clear();
    for (auto& owned : colliders_) {
        if (owned == nullptr) {
            continue;
        }
        ColliderProxy& proxy = *owned;
        if (proxy.collider->IsDestroyed()) {
            Detach(*proxy.collider);
            continue;
        }
        // Poll goes first: it raises rebind and the stamps that Place and the branches below act
        // on.
        Poll(proxy);
        if (proxy.rebind) {
            Place(proxy);
        }
        if (proxy.role == ColliderRole::StaticSolid) {
            if (proxy.solidStamp != proxy.stamp) {
                // Copied because ShapeOf rewrites proxy.shape in place; comparing the two tells
                // PlaceStatic whether the size changed as well as the place.
                WorldShape before = proxy.shape;
                const WorldShape& now = ShapeOf(proxy);
                solids_->PlaceStatic(proxy, !now.SameSize(before));
                proxy.solidStamp = proxy.stamp;
            }
            // A layer change moves no stamp, so the layer is compared at each sync.
            int layer = proxy.collider->gameObject().Layer();
            if (layer != proxy.layer) {
                solids_->SetStaticLayer(proxy, layer);
            }
        } else if (proxy.role == ColliderRole::BodySolid && proxy.body != nullptr) {
            // relativeStamp rather than stamp: when the whole body moves, its solids keep their
            // places in the compound, and only a change of a solid on its body calls for a
            // rebuild.
            if (proxy.solidStamp != proxy.relativeStamp) {
                proxy.body->shapeDirty = true;
                proxy.solidStamp = proxy.relativeStamp;
            }
            // SyncBody combines these layers into the body's group, so they must be current before
            // the walk over the bodies below.
            proxy.layer = proxy.collider->gameObject().Layer();
        }
        if (InTriggerSpace(proxy.role)) {
            // Reads the Rigidbody's own field, since body->kinematic holds the last sync's value
            // until SyncBody runs further down.
            if (proxy.body != nullptr && !proxy.body->rigidbody->isKinematic) {
                lateTriggers_.push_back(&proxy);
            } else if (proxy.triggerStamp != proxy.stamp) {
                if (RefreshShape(proxy)) {
                    // Its warning keeps its place in the log, after those of the bodies.
                    proxy.placementWarningDue = true;
                    lateTriggers_.push_back(&proxy);
                } else {
                    triggers_->Place(proxy);
                    proxy.triggerStamp = proxy.stamp;
                }
            }
        }
    }
    steppedBodies_.clear();
    for (auto& body : bodies_) {
        if (body == nullptr) {
            continue;
        }
        SyncBody(*body);
        // Tested after SyncBody, which can create or remove the Bullet body and brings kinematic
        // up to date.
        if (body->body != nullptr && !body->kinematic) {
            steppedBodies_.push_back(body.get());
        } else if (applyMoves) {
            // The step has no use for it: what was asked of a body it does not move is dropped now, as after it.
            body->rigidbody->force_ = glm::vec3(0.0f);
        }
    }
    membersChanged_ = false;
}

void Physics::SyncTransforms()
{
    // With false, pending moves and forces stay for the next fixed step, so a ray cast between
    // steps does not use them up.
    Sync(false);
    RefreshTriggers();
    // No step follows to consume the list, and its raw pointers must not linger, as records may be
    // freed before the next Sync.
    steppedBodies_.clear();
}

void Physics::Poll(ColliderProxy& proxy)
{
    const Collider& collider = *proxy.collider;
    int change = proxy.watch.Update(collider.gameObject());
    if (change == TransformWatch::kReparented) {
        proxy.rebind = true;
        ++proxy.stamp;
        ++proxy.relativeStamp;
    } else if (change != TransformWatch::kUnchanged) {
        ++proxy.stamp;
        // change counts levels up from the collider's object, as bodyDepth does. With bodyDepth 2,
        // a change at 0 or 1 lies below the body and alters the collider's placement on it; a
        // change at 2 is the body itself moving, which leaves relativeStamp alone.
        if (change < proxy.bodyDepth) {
            ++proxy.relativeStamp;
        }
    }
    // isTrigger is a plain public field, so a change is noticed only by comparing it with the
    // value last placed.
    if (collider.isTrigger != proxy.wasTrigger) {
        proxy.rebind = true;
    }
    WorldShape::Params now = WorldShape::Params::Of(collider);
    if (!now.Same(proxy.params)) {
        // Reported when a value turns bad, not at every later change.
        bool finite = ParamsFinite(now);
        // paramsValid starts out true, so a collider that is bad from its first poll is reported
        // too.
        if (!finite && proxy.paramsValid) {
            Warn(collider.gameObject(), "Collider size or centre is not a finite number; left out until fixed");
        }
        bool badDirection = now.shape == ColliderShape::Capsule && (now.direction < 0 || now.direction > 2);
        // Editing the radius while the direction stays at 5 is quiet; going from 5 to 6 warns
        // again.
        if (badDirection && now.direction != proxy.params.direction) {
            Warn(collider.gameObject(), "CapsuleCollider direction must be 0, 1 or 2; using 1");
        }
        proxy.paramsValid = finite;
        proxy.params = now;
        // Tells RefreshShape that the sizes changed, which stamp alone cannot, as it also moves on
        // for a plain move.
        ++proxy.paramsVersion;
        ++proxy.stamp;
        ++proxy.relativeStamp;
    }
}

// A trigger keeps the Trigger role with or without a body; a solid is a BodySolid with one and a
// StaticSolid without. If role and body are both unchanged the collider stays where it is;
// otherwise it leaves its old place before taking the new one.
void Physics::Place(ColliderProxy& proxy)
{
    int depth = 0;
    BodyProxy* body = FindBody(*proxy.collider, depth);
    bool trigger = proxy.collider->isTrigger;
    ColliderRole role =
        trigger ? ColliderRole::Trigger : (body != nullptr ? ColliderRole::BodySolid : ColliderRole::StaticSolid);
    proxy.rebind = false;
    proxy.wasTrigger = trigger;
    if (role == proxy.role && body == proxy.body) {
        // Same body but a different number of parents between: the offset may have changed, and
        // Poll needs the new depth for its comparison.
        if (depth != proxy.bodyDepth) {
            proxy.bodyDepth = depth;
            ++proxy.relativeStamp;
        }
        return;
    }
    // Trigger and BodySolid both live in the trigger space, so a switch between them keeps the
    // entry, and the raised stamp gets it placed again.
    if (InTriggerSpace(proxy.role) && !InTriggerSpace(role)) {
        triggers_->Remove(proxy, false);
    }
    if (proxy.role == ColliderRole::StaticSolid) {
        solids_->RemoveStatic(proxy);
    }
    // The body is null here when its Rigidbody was detached, and then there is no list to leave.
    if (proxy.role == ColliderRole::BodySolid && proxy.body != nullptr) {
        BodyProxy& old = *proxy.body;
        solids_->ReleaseSolid(old, proxy);
        old.solids.erase(std::find(old.solids.begin(), old.solids.end(), &proxy));
        old.shapeDirty = true;
    }
    proxy.role = role;
    proxy.body = body;
    proxy.bodyDepth = depth;
    if (role == ColliderRole::BodySolid) {
        // Keeps the list in serial order whatever order solids join in: with serials 3 and 8
        // present, 5 goes between them.
        auto at =
            std::lower_bound(body->solids.begin(), body->solids.end(), &proxy,
                             [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
        body->solids.insert(at, &proxy);
        body->shapeDirty = true;
    }
    // Everything downstream looks again: the trigger pass at its pairs, the solid side at its placement.
    ++proxy.stamp;
    ++proxy.relativeStamp;
    // solidStamp is compared with stamp for a static but with relativeStamp for a body solid, so a
    // value left from the old role might match by chance. Zero matches neither, as both count up
    // from 1.
    proxy.solidStamp = 0;
}

// The form of RefreshShape that logs. It also gives a warning Sync put off, and clears the flag so
// that it appears once.
const WorldShape& Physics::ShapeOf(ColliderProxy& proxy)
{
    if (RefreshShape(proxy) || proxy.placementWarningDue) {
        proxy.placementWarningDue = false;
        Warn(proxy.collider->gameObject(), "Collider placement is not a finite number; left out until fixed");
    }
    return proxy.shape;
}

// Brings proxy.shape up to proxy.stamp. The result says whether to warn, not whether anything
// changed: true when the shape has just gone from finite to not finite while its params are fine,
// since Poll reports bad params itself. A second call at the same stamp returns false, so the
// caller must act on the first answer or remember it.
bool Physics::RefreshShape(ColliderProxy& proxy)
{
    if (proxy.shapeStamp == proxy.stamp) {
        return false;
    }
    const GameObject& object = proxy.collider->gameObject();
    const Transform& transform = object.transform();
    // Without a parent the local transform is the world transform, so the short path can compare
    // and use local values directly.
    bool root = object.Parent() == nullptr;
    bool finite = false;
    // A walking unit only moves: its axes, sizes and offset stay what they were.
    if (root && proxy.shapeFromRoot && proxy.shapeFinite && proxy.shapeParamsVersion == proxy.paramsVersion &&
        SameBits(transform.LocalRotation(), proxy.shapeRotation) &&
        SameBits(transform.LocalScale(), proxy.shapeScale)) {
        proxy.shape.MoveTo(transform.LocalPosition());
        // Only its place changed, and the rest was finite.
        finite = proxy.shape.PlaceIsFinite();
    } else {
        proxy.shape = WorldShape::Make(proxy.params, WorldShape::Placement::Of(object));
        proxy.shapeParamsVersion = proxy.paramsVersion;
        proxy.shapeFromRoot = root;
        proxy.shapeRotation = transform.LocalRotation();
        proxy.shapeScale = transform.LocalScale();
        finite = proxy.shape.IsFinite() && ParamsFinite(proxy.params);
    }
    bool warn = !finite && proxy.shapeFinite && ParamsFinite(proxy.params);
    proxy.shapeFinite = finite;
    proxy.shapeStamp = proxy.stamp;
    return warn;
}

// Climbs from the collider's object to the root and takes the first Rigidbody with a record; a
// disabled one has none, so the search passes it and goes on upwards. depth is 0 for the
// collider's own object and 1 for its parent; with no body found it is the number of objects
// climbed, root included.
BodyProxy* Physics::FindBody(const Collider& collider, int& depth) const
{
    int d = 0;
    for (const GameObject* at = &collider.gameObject(); at != nullptr; at = at->Parent(), ++d) {
        for (const auto& component : at->Components()) {
            auto* rigidbody = dynamic_cast<Rigidbody*>(component.get());
            if (rigidbody != nullptr && rigidbody->proxy_ != nullptr && !rigidbody->IsDestroyed()) {
                depth = d;
                return rigidbody->proxy_;
            }
        }
    }
    depth = d;
    return nullptr;
}

// Does the least that brings Bullet in line with the Rigidbody: a rebuild when there is no Bullet
// body, the mode switched or the shape changed; otherwise a new pose or new settings only where
// they differ. The settings are recorded at the end for the next comparison.
void Physics::SyncBody(BodyProxy& body)
{
    Rigidbody& rb = *body.rigidbody;
    GameObject& object = rb.gameObject();

    bool bad = false;
    SolidSpace::BodySettings s;
    s.kinematic = rb.isKinematic;
    s.useGravity = rb.useGravity;
    s.freezeRotation = rb.freezeRotation;
    // Zero is refused here though drag allows it, because Bullet treats a body of mass 0 as
    // static.
    s.mass = Checked(rb.mass, std::isfinite(rb.mass) && rb.mass > 0.0f, 1.0f, body.checkedMass, bad);
    if (bad) {
        Warn(object, "Rigidbody mass must be a positive number; using 1");
        bad = false;
    }
    s.drag = Checked(rb.drag, std::isfinite(rb.drag) && rb.drag >= 0.0f, 0.0f, body.checkedDrag, bad);
    if (bad) {
        Warn(object, "Rigidbody drag must be zero or more; using 0");
        bad = false;
    }
    s.angularDrag = Checked(rb.angularDrag, std::isfinite(rb.angularDrag) && rb.angularDrag >= 0.0f, 0.0f,
                            body.checkedAngularDrag, bad);
    if (bad) {
        Warn(object, "Rigidbody angularDrag must be zero or more; using 0");
    }

    // Until a first sync has recorded a mode there is nothing to switch from, so a new body keeps
    // the velocity it was given.
    bool modeChanged = body.configured && s.kinematic != body.kinematic;
    if (s.kinematic && body.solids.empty()) {
        // Nothing for Bullet to do: it carries only triggers, which follow the transform by themselves. The
        // watch is left as it was, so that the pose is read afresh if the body is ever built.
        solids_->RemoveBody(body);
    } else {
        int change = body.watch.Update(object);
        if (change != TransformWatch::kUnchanged) {
            WorldShape::Placement placement = WorldShape::Placement::Of(object);
            body.position = placement.origin;
            body.rotation = placement.rotation;
            // Scale goes into the solids' shapes and needs a new compound, while position and
            // rotation only move the body.
            if (placement.scale != body.scale) {
                body.scale = placement.scale;
                body.shapeDirty = true;
            }
        }
        int group = 0;
        // One bit per layer: solids on layers 0 and 3 give 1 | 8 = 9. The bit_cast keeps the
        // pattern for layer 31, whose bit is the sign bit of an int.
        for (const ColliderProxy* solid : body.solids) {
            group |= std::bit_cast<int>(std::uint32_t{1} << static_cast<unsigned>(solid->layer));
        }
        if (group != body.group) {
            solids_->SetBodyGroup(body, group);
        }
        float step = world_->Clock().FixedDeltaTime();
        // The step length counts as a setting because Configure takes it: a changed fixed step
        // must reach bodies whose own values stayed the same.
        bool settingsChanged = s.useGravity != body.useGravity || s.freezeRotation != body.freezeRotation ||
                               s.mass != body.mass || s.drag != body.drag || s.angularDrag != body.angularDrag ||
                               step != body.dampingStep || gravityVersion_ != body.gravityVersion;
        if (body.body == nullptr || modeChanged || body.shapeDirty) {
            glm::vec3 linear{0.0f};
            glm::vec3 angular{0.0f};
            if (modeChanged) {
                // Switching either way starts the body at rest where its transform is, unless it was given
                // a velocity since: that can only have happened after it stopped being kinematic.
                if (!rb.velocitySet_) {
                    rb.velocity_ = glm::vec3(0.0f);
                }
                linear = rb.velocity_;
            } else {
                // A rebuild in the same mode, such as after a solid joined, must not stop a moving
                // body, so its velocity and spin are handed to the new one.
                linear = rb.velocity_;
                angular = solids_->AngularVelocity(body);
            }
            // BuildBody receives the velocity directly, so PushMotion has nothing left to set.
            rb.velocitySet_ = false;
            // Brings the solids' shapes up to their stamps before the compound is built, and logs
            // any placement that turned bad.
            for (ColliderProxy* solid : body.solids) {
                ShapeOf(*solid);
            }
            body.shapeDirty = false;
            solids_->BuildBody(body, s, step, linear, angular);
        } else {
            // WriteBack updates the watch after its own writes, so a change seen here came from
            // elsewhere and Bullet has to be told.
            if (change != TransformWatch::kUnchanged) {
                solids_->PlaceBody(body);
            }
            if (settingsChanged) {
                solids_->Configure(body, s, step);
            }
        }
        body.dampingStep = step;
    }
    body.configured = true;
    body.kinematic = s.kinematic;
    body.useGravity = s.useGravity;
    body.freezeRotation = s.freezeRotation;
    body.mass = s.mass;
    body.drag = s.drag;
    body.angularDrag = s.angularDrag;
    body.gravityVersion = gravityVersion_;
    // A velocity set on a kinematic body is dropped at each sync instead of being saved for a
    // switch back to dynamic.
    if (s.kinematic) {
        rb.velocity_ = glm::vec3(0.0f);
        rb.velocitySet_ = false;
    }
}

// --- the step ---------------------------------------------------------------------------------------------

void Physics::OnFixedStep()
{
    ++steps_;
    Sync(true);
    // Comes after Sync, so that the bodies exist with their current settings, and before the
    // solver, so that forces act in this step.
    PushMotion();
    solids_->Step(world_->Clock().FixedDeltaTime());
    WriteBack();
    // Dynamic bodies have written their transforms by now, so the colliders they carry can take
    // their new places before Update looks at overlaps.
    RefreshTriggers();
    triggers_->Update(steps_);
    batch_.clear();
    triggers_->TakeEvents(batch_);
    // Callbacks run last, when both spaces are done with the step; what they change in the scene
    // is read by a later Sync.
    Deliver(batch_);
    batch_.clear();
}

void Physics::PushMotion()
{
    for (BodyProxy* body : steppedBodies_) {
        Rigidbody& rb = *body->rigidbody;
        if (rb.velocitySet_) {
            solids_->SetVelocity(*body, rb.velocity_);
            rb.velocitySet_ = false;
        }
        // force_ is left in place here; WriteBack clears it once the step has used it.
        if (rb.force_ != glm::vec3(0.0f)) {
            solids_->ApplyForce(*body, rb.force_);
        }
    }
}

void Physics::WriteBack()
{
    for (BodyProxy* stepped : steppedBodies_) {
        BodyProxy& body = *stepped;
        Rigidbody& rb = *body.rigidbody;
        rb.force_ = glm::vec3(0.0f);
        glm::vec3 position;
        glm::quat rotation;
        solids_->ReadMotion(body, position, rotation, rb.velocity_);
        Transform& transform = rb.transform();
        // Compared with the pose last exchanged with Bullet, so a body at rest leaves its
        // transform untouched and the colliders on it see no change.
        if (position != body.position) {
            transform.SetPosition(position);
            body.position = position;
        }
        if (rotation != body.rotation) {
            transform.SetRotation(rotation);
            body.rotation = rotation;
        }
        // Our own write is not a teleport.
        body.watch.Update(rb.gameObject());
    }
    steppedBodies_.clear();
}

void Physics::RefreshTriggers()
{
    // The rest were placed in Sync.
    for (ColliderProxy* late : lateTriggers_) {
        ColliderProxy& proxy = *late;
        // Since the last Sync only dynamic bodies have moved anything: they wrote their transforms.
        if (proxy.body != nullptr && !proxy.body->kinematic) {
            Poll(proxy);
        }
        if (proxy.triggerStamp != proxy.stamp || proxy.placementWarningDue) {
            // Logs a warning put off in Sync, and for a collider on a dynamic body works out the
            // shape where the step has left it.
            ShapeOf(proxy);
            triggers_->Place(proxy);
            proxy.triggerStamp = proxy.stamp;
        }
    }
    lateTriggers_.clear();
}

void Physics::Deliver(std::vector<TriggerEvent>& events)
{
    // An earlier callback in the same batch may have disabled the receiver, which leaves no
    // record, or also enabled it again, which gives a new serial; either way the event is no
    // longer for it.
    auto live = [](const Collider& c, std::uint32_t serial) {
        return c.proxy_ != nullptr && c.proxy_->serial == serial && !c.IsDestroyed();
    };
    auto send = [](Collider& receiver, Collider& other, bool enter) {
        GameObject& object = receiver.gameObject();
        // Components added by a callback are first called at the next event, as in every other phase.
        std::size_t count = object.Components().size();
        // count stops the loop at the components present at the start, and the size is read again
        // because a callback may shrink the list. With three components and a fourth added by a
        // callback, the loop still ends after index 2.
        for (std::size_t i = 0; i < count && i < object.Components().size(); ++i) {
            Component& component = *object.Components()[i];
            if (component.IsDestroyed()) {
                continue;
            }
            if (enter) {
                component.OnTriggerEnter(other);
            } else {
                component.OnTriggerExit(other);
            }
        }
    };
    for (const TriggerEvent& e : events) {
        // Only the receiver has to be live: the other side may be detached already, as when
        // ColliderDestroyed reports a leaving collider. B is tested after A's callbacks have run,
        // so they can still silence it.
        if (e.toA && live(*e.a, e.serialA)) {
            send(*e.a, *e.b, e.enter);
        }
        if (e.toB && live(*e.b, e.serialB)) {
            send(*e.b, *e.a, e.enter);
        }
    }
}

// --- ray casts --------------------------------------------------------------------------------------------

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance, LayerMask layerMask,
                      RaycastHit& out, bool hitTriggers)
{
    out = RaycastHit{};
    float length = glm::length(direction);
    // Written as !(length > ...) so that a NaN length is refused too. An infinite maxDistance
    // passes and is cut to kMaxRayDistance below.
    if (!Finite(origin) || !Finite(direction) || !(length > 1e-12f) || std::isnan(maxDistance)) {
        world_->GetLog().Warning("Physics.Raycast needs a finite origin, a non-zero finite direction and a "
                                 "distance; nothing cast");
        return false;
    }
    if (maxDistance <= 0.0f) {
        return false;
    }
    // With a unit direction the distances come out in world units whatever length was passed: (0,
    // 0, 5) casts along (0, 0, 1).
    glm::vec3 unit = direction / length;
    float reach = std::min(maxDistance, kMaxRayDistance);
    // Picks up colliders and bodies that joined since the last sync. A plain move does not raise
    // this flag, so the cast sees a moved object only after the next sync.
    if (membersChanged_) {
        SyncTransforms();
    }
    ColliderProxy* hit = nullptr;
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    bool found = solids_->Raycast(origin, unit, reach, layerMask.Bits(), hit, distance, normal);
    if (hitTriggers) {
        ColliderProxy* trigger = nullptr;
        float triggerDistance = 0.0f;
        glm::vec3 triggerNormal{0.0f};
        // The trigger search reaches no further than the solid already hit, and the strict
        // comparison keeps the solid when both lie at the same distance.
        if (triggers_->Raycast(origin, unit, found ? distance : reach, layerMask.Bits(), trigger, triggerDistance,
                               triggerNormal) &&
            (!found || triggerDistance < distance)) {
            found = true;
            hit = trigger;
            distance = triggerDistance;
            normal = triggerNormal;
        }
    }
    if (!found) {
        return false;
    }
    out.collider = hit->collider;
    out.distance = distance;
    out.point = origin + unit * distance;
    out.normal = normal;
    return true;
}

bool Physics::Sleeping(const BodyProxy& body) const
{
    return solids_->Sleeping(body);
}

void Physics::Warn(const GameObject& object, const char* problem)
{
    world_->GetLog().Warning(std::string(problem) + ": " + object.Name());
}

} // namespace dz
