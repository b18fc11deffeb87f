#include "platform/nav/Navigation.hpp"

#include "platform/nav/NavMeshAgent.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourNode.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace dz {

static_assert(sizeof(dtPolyRef) == sizeof(std::uint32_t), "polygon ids are kept as 32-bit numbers");

namespace {

// A* nodes of one search: enough for a walk across a 400 m level of open ground and buildings.
constexpr int kMaxSearchNodes = 8192;
constexpr int kMaxPathPolys = 1024;
// One point per polygon crossed, so that every leg lies on a single polygon.
constexpr int kMaxStraightPoints = 2 * kMaxPathPolys;
// Room for the mesh's height cells when checking that a found point lies in the search box.
constexpr float kSnapSlack = 0.25f;

bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

Navigation& Navigation::Of(World& world)
{
    if (auto* nav = world.GetService<Navigation>()) {
        return *nav;
    }
    return world.AddService<Navigation>(world);
}

Navigation::Navigation(World& world)
    : world_(&world), query_(dtAllocNavMeshQuery(), &dtFreeNavMeshQuery), filter_(std::make_unique<dtQueryFilter>()),
      pathPolys_(kMaxPathPolys), straight_(static_cast<std::size_t>(kMaxStraightPoints) * 3),
      straightFlags_(kMaxStraightPoints), straightPolys_(kMaxStraightPoints)
{
}

// The agents outlive the service when the World is torn down, but none is called back then.
Navigation::~Navigation() = default;

// The old level's mesh goes with it; anything asked while the new scene is built sees what stands so far.
void Navigation::OnSceneUnloading()
{
    built_ = false;
}

void Navigation::OnSceneLoaded()
{
    Rebuild();
}

void Navigation::EnsureMesh()
{
    if (!built_) {
        Rebuild();
    }
}

bool Navigation::HasMesh()
{
    EnsureMesh();
    return mesh_ != nullptr;
}

int Navigation::PolygonCount()
{
    EnsureMesh();
    return polygonCount_;
}

int Navigation::TileCount()
{
    EnsureMesh();
    return tileCount_;
}

void Navigation::Rebuild()
{
    built_ = true;
    NavMeshBuilder builder;
    std::vector<BoxCollider*> boxes;
    world_->FindObjectsOfType(boxes);
    for (BoxCollider* box : boxes) {
        GameObject& object = box->gameObject();
        if (!box->Enabled() || box->isTrigger || ((walkableMask >> object.Layer()) & 1u) == 0 ||
            object.GetComponentInParent<NavMeshAgent>() != nullptr ||
            object.GetComponentInParent<Rigidbody>() != nullptr) {
            continue;
        }
        if (!builder.AddBox(object.transform().LocalToWorldMatrix(), box->center, box->size)) {
            world_->GetLog().Warning("Navigation: the box of '" + object.Name() +
                                     "' is flat in two directions or not finite, and is left out of the mesh");
        }
    }

    std::vector<float> input = builder.Input(buildSettings);
    std::uint64_t key = builder.Empty() ? 0 : NavMeshBuilder::KeyOf(input);
    if (key == meshKey_ && (mesh_ != nullptr || key == 0)) {
        return;
    }
    meshKey_ = key;
    mesh_.reset();
    tileCount_ = 0;
    polygonCount_ = 0;
    if (!builder.Empty()) {
        NavMeshCache* kept = world_->NavMeshes();
        std::shared_ptr<const NavMeshCache::Mesh> built = kept != nullptr ? kept->Find(input) : nullptr;
        if (built == nullptr) {
            NavMeshBuilder::Result result = builder.Build(buildSettings);
            if (!result.error.empty()) {
                world_->GetLog().Error("Navigation mesh build failed: " + result.error);
            } else if (result.mesh != nullptr) {
                built = std::make_shared<const NavMeshCache::Mesh>(NavMeshCache::Mesh{
                    std::move(input), std::move(result.mesh), result.tileCount, result.polygonCount});
                if (kept != nullptr) {
                    built = kept->Keep(std::move(built));
                }
            }
        }
        if (built != nullptr && dtStatusSucceed(query_->init(built->mesh.get(), kMaxSearchNodes))) {
            mesh_ = std::move(built);
            tileCount_ = mesh_->tileCount;
            polygonCount_ = mesh_->polygonCount;
        }
    }
    ++meshVersion_;
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        agents_[i]->Resettle(*this);
    }
}

std::optional<glm::vec3> Navigation::SamplePosition(const glm::vec3& point)
{
    glm::vec3 onMesh;
    std::uint32_t poly = 0;
    if (!FindNearest(point, onMesh, poly)) {
        return std::nullopt;
    }
    return onMesh;
}

bool Navigation::FindNearest(const glm::vec3& point, glm::vec3& onMesh, std::uint32_t& poly)
{
    EnsureMesh();
    if (mesh_ == nullptr || !Finite(point)) {
        return false;
    }
    glm::vec3 extents = glm::max(glm::abs(sampleExtents), glm::vec3(0.01f));
    if (!Finite(extents)) {
        extents = glm::vec3(2.0f, 4.0f, 2.0f);
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    if (dtStatusFailed(query_->findNearestPoly(glm::value_ptr(point), glm::value_ptr(extents), filter_.get(), &ref,
                                               glm::value_ptr(nearest))) ||
        ref == 0) {
        return false;
    }
    // Detour takes any polygon whose bounds meet the box; the point found must lie in the box itself.
    glm::vec3 offset = glm::abs(nearest - point);
    if (offset.x > extents.x + kSnapSlack || offset.y > extents.y + kSnapSlack || offset.z > extents.z + kSnapSlack) {
        return false;
    }
    onMesh = nearest;
    poly = ref;
    return true;
}

bool Navigation::Plan(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners,
                      std::vector<std::uint32_t>& legPolys, bool& complete)
{
    corners.clear();
    legPolys.clear();
    complete = false;
    glm::vec3 from;
    glm::vec3 to;
    std::uint32_t fromPoly = 0;
    std::uint32_t toPoly = 0;
    if (!FindNearest(start, from, fromPoly) || !FindNearest(end, to, toPoly)) {
        return false;
    }
    int count = 0;
    dtStatus status = query_->findPath(fromPoly, toPoly, glm::value_ptr(from), glm::value_ptr(to), filter_.get(),
                                       pathPolys_.data(), &count, kMaxPathPolys);
    if (dtStatusFailed(status) || count <= 0) {
        return false;
    }
    complete = pathPolys_[static_cast<std::size_t>(count - 1)] == toPoly;
    if (!complete && !ClosestReachable(fromPoly, from, to, count)) {
        return false;
    }
    int points = 0;
    status = query_->findStraightPath(glm::value_ptr(from), glm::value_ptr(to), pathPolys_.data(), count,
                                      straight_.data(), straightFlags_.data(), straightPolys_.data(), &points,
                                      kMaxStraightPoints, DT_STRAIGHTPATH_ALL_CROSSINGS);
    if (dtStatusFailed(status) || points <= 0) {
        complete = false;
        return false;
    }
    if (dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        complete = false;
    }
    // Point 0 is the start itself; the leg into point i runs over the polygon entered at point i - 1.
    for (int i = 1; i < points; ++i) {
        auto at = static_cast<std::size_t>(i) * 3;
        glm::vec3 corner(straight_[at], straight_[at + 1], straight_[at + 2]);
        dtPolyRef leg = straightPolys_[static_cast<std::size_t>(i - 1)];
        unsigned short flags = 0;
        glm::vec3 onLeg;
        // A level leg walks at its polygon's height, which the corners (taken from the coarser outline)
        // may miss by a height cell; the corner ending it gets that height too.
        if (dtStatusSucceed(mesh_->mesh->getPolyFlags(leg, &flags)) && (flags & NavMeshBuilder::kLevelFlag) != 0 &&
            dtStatusSucceed(query_->closestPointOnPoly(leg, glm::value_ptr(corner), glm::value_ptr(onLeg), nullptr))) {
            corner.y = onLeg.y;
            leg = 0;
        }
        corners.push_back(corner);
        legPolys.push_back(leg);
    }
    if (corners.empty()) {
        corners.push_back(from);
        legPolys.push_back(0);
    }
    return true;
}

bool Navigation::ClosestReachable(std::uint32_t fromPoly, const glm::vec3& from, glm::vec3& to, int& count)
{
    // Detour ends a partial search at the polygon it entered nearest to the target, which can be the far
    // side of the obstacle. Every polygon the search reached is reachable: walk to the nearest point of
    // any of them instead.
    dtPolyRef best = pathPolys_[static_cast<std::size_t>(count - 1)];
    glm::vec3 bestPoint = to;
    float bestDistance = std::numeric_limits<float>::infinity();
    const dtNodePool& reached = *query_->getNodePool();
    for (int i = 1; i <= reached.getNodeCount(); ++i) {
        const dtNode* node = reached.getNodeAtIdx(static_cast<unsigned int>(i));
        glm::vec3 closest;
        if (node == nullptr || node->id == 0 ||
            dtStatusFailed(
                query_->closestPointOnPoly(node->id, glm::value_ptr(to), glm::value_ptr(closest), nullptr))) {
            continue;
        }
        glm::vec3 offset = closest - to;
        float distance = glm::dot(offset, offset);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = node->id;
            bestPoint = closest;
        }
    }
    if (best != pathPolys_[static_cast<std::size_t>(count - 1)]) {
        dtStatus status = query_->findPath(fromPoly, best, glm::value_ptr(from), glm::value_ptr(bestPoint),
                                           filter_.get(), pathPolys_.data(), &count, kMaxPathPolys);
        if (dtStatusFailed(status) || count <= 0) {
            return false;
        }
    }
    to = bestPoint;
    return true;
}

float Navigation::SurfaceHeight(std::uint32_t poly, const glm::vec3& p, float fallback) const
{
    float height = fallback;
    if (mesh_ == nullptr || dtStatusFailed(query_->getPolyHeight(poly, glm::value_ptr(p), &height))) {
        return fallback;
    }
    return height;
}

void Navigation::Register(NavMeshAgent& agent)
{
    if (agent.slot_ != NavMeshAgent::kNoSlot) {
        return;
    }
    agent.slot_ = agents_.size();
    agents_.push_back(&agent);
}

void Navigation::Unregister(NavMeshAgent& agent)
{
    if (agent.slot_ == NavMeshAgent::kNoSlot) {
        return;
    }
    std::size_t slot = agent.slot_;
    agents_[slot] = agents_.back();
    agents_[slot]->slot_ = slot;
    agents_.pop_back();
    agent.slot_ = NavMeshAgent::kNoSlot;
}

void Navigation::OnFrameBegin()
{
    float dt = world_->Clock().DeltaTime();
    for (std::size_t i = 0; i < agents_.size(); ++i) {
        agents_[i]->Step(*this, dt);
    }
}

} // namespace dz
