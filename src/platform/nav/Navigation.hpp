#pragma once

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshBuilder.hpp"
#include "platform/nav/NavMeshCache.hpp"

#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <vector>

class dtNavMeshQuery;
class dtQueryFilter;

namespace dz {

class NavMeshAgent;

// The walkable surface of the loaded level and the agents walking on it; one per World, owned by it and
// reached through Of(). The mesh is built when a scene has loaded (or at first use, or on Rebuild()) from
// the level's boxes: every enabled, non-trigger BoxCollider on an active object whose layer is in
// walkableMask and that is neither on nor under an object carrying a NavMeshAgent or a Rigidbody (things
// that move). Sphere and capsule colliders stay out: level designers lay ground and buildings as boxes. Tops no steeper
// than the agent's slope limit are walkable. Enabled agents are moved at the start of every frame, before any Update.
class Navigation final : public WorldService {
  public:
    // After physics: agents step on the frame's time, and the mesh is rebuilt from the loaded scene's colliders.
    static constexpr ServiceOrder kServiceOrder{80};

    static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

    static Navigation& Of(World& world);

    explicit Navigation(World& world);
    ~Navigation() override;
    Navigation(const Navigation&) = delete;
    Navigation& operator=(const Navigation&) = delete;

    // Bit n set: boxes on layer n are level geometry. Read at each build.
    std::uint32_t walkableMask = kAllLayers;
    NavMeshBuilder::Settings buildSettings;
    // Half size of the box searched around a point for the nearest place on the mesh (agent placement,
    // destinations, SamplePosition).
    glm::vec3 sampleExtents{2.0f, 4.0f, 2.0f};

    // Builds the mesh from the level as it is now. The same geometry and settings keep the mesh already
    // built. Agents are put back on the new mesh and find their paths again.
    void Rebuild();

    // These build the mesh first if it has never been built.
    bool HasMesh();
    int PolygonCount();
    int TileCount();
    // Moves on each time a different mesh is built.
    std::uint64_t MeshVersion() const { return meshVersion_; }
    // The mesh in use, shared with the Worlds of the run on the same level (see NavMeshCache); null without one.
    const NavMeshCache::Mesh* SharedMesh() const { return mesh_.get(); }

    // The nearest point of the mesh within sampleExtents of point, if there is one.
    std::optional<glm::vec3> SamplePosition(const glm::vec3& point);

    void OnFrameBegin() override;
    void OnSceneUnloading() override;
    void OnSceneLoaded() override;

  private:
    friend class NavMeshAgent;

    void EnsureMesh();
    void Register(NavMeshAgent& agent);
    void Unregister(NavMeshAgent& agent);
    bool FindNearest(const glm::vec3& point, glm::vec3& onMesh, std::uint32_t& poly);
    // The walk from start towards end, both already on the mesh: the corners after start; for each leg into
    // a corner, the polygon it runs over when that one is not level (0 when it is: the leg keeps the height
    // of its corner); and whether it reaches end (otherwise it stops at the nearest reachable point). False
    // when no walk could be found.
    bool Plan(const glm::vec3& start, const glm::vec3& end, std::vector<glm::vec3>& corners,
              std::vector<std::uint32_t>& legPolys, bool& complete);
    // For a search that did not reach to: the reachable point nearest to it, and the path polygons (count
    // of them) leading there.
    bool ClosestReachable(std::uint32_t fromPoly, const glm::vec3& from, glm::vec3& to, int& count);
    // Height of the mesh surface of poly under p, or fallback when p is not over it.
    float SurfaceHeight(std::uint32_t poly, const glm::vec3& p, float fallback) const;

    World* world_;
    bool built_ = false;
    std::uint64_t meshKey_ = 0;
    std::uint64_t meshVersion_ = 0;
    int tileCount_ = 0;
    int polygonCount_ = 0;
    // Shared with other Worlds of the run that load the same level: never changed.
    std::shared_ptr<const NavMeshCache::Mesh> mesh_;
    std::unique_ptr<dtNavMeshQuery, void (*)(dtNavMeshQuery*)> query_;
    std::unique_ptr<dtQueryFilter> filter_;
    std::vector<NavMeshAgent*> agents_;
    // Search scratch, kept to spare an allocation per path.
    std::vector<std::uint32_t> pathPolys_;
    std::vector<float> straight_;
    std::vector<unsigned char> straightFlags_;
    std::vector<std::uint32_t> straightPolys_;
};

} // namespace dz
