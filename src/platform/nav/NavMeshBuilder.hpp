#pragma once

#include <array>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

class dtNavMesh;
class rcContext;
struct rcHeightfield;

namespace dz {

using DetourMeshPtr = std::unique_ptr<dtNavMesh, void (*)(dtNavMesh*)>;

// Turns level boxes into a tiled Detour navigation mesh through Recast. Boxes go into the height field as
// solids, cell column by cell column, so that the floor inside a building is never walkable and the ground
// costs one span per cell. The navigation service fills one per build and drops it afterwards.
class NavMeshBuilder {
  public:
    // The walker the mesh is made for and the grid the level is sampled on. Lengths in metres, angles in
    // degrees. A finer cell follows the walls more closely and costs quadratically more to build.
    struct Settings {
        float agentRadius = 0.5f;
        float agentHeight = 2.0f;
        float agentMaxClimb = 0.4f;
        float agentMaxSlope = 45.0f;
        float cellSize = 0.5f;
        float cellHeight = 0.1f;
        // Cells along a side of one tile; a tile is also the unit of work of the build.
        int tileSize = 64;
        // Threads the build may use, the calling one included; 0 for one per core, up to eight. Worlds played
        // side by side on worker threads build on their own thread each: the cores are busy already. The mesh
        // is the same whatever the number.
        unsigned int maxThreads = 0;
    };

    // Polygon flags of the built mesh.
    static constexpr unsigned short kWalkableFlag = 1;
    static constexpr unsigned short kLevelFlag = 2;

    struct Result {
        DetourMeshPtr mesh;
        int tileCount = 0;
        int polygonCount = 0;
        // Empty unless the build failed.
        std::string error;
    };

    // A solid box of the given centre and size in its own frame, placed by toWorld (rotation, scale and
    // shear included). False, and nothing added, for a box without volume or area.
    bool AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size);
    bool Empty() const { return boxes_.empty(); }
    std::size_t BoxCount() const { return boxes_.size(); }

    // Same geometry and settings give the same key: a mesh already built from them can be kept.
    std::uint64_t Key(const Settings& settings) const;
    // Everything a build reads, as numbers: equal inputs build equal meshes.
    std::vector<float> Input(const Settings& settings) const;
    // Key() of the builder and settings that gave this input.
    static std::uint64_t KeyOf(const std::vector<float>& input);

    // No geometry gives no mesh and no error.
    Result Build(const Settings& settings) const;
    // A hash of every tile of a mesh, in tile order, with its id and its packed data (polygons, links, height
    // detail): two meshes with the same fingerprint answer every query alike.
    static std::uint64_t Fingerprint(const dtNavMesh& mesh);

  private:
    // A box as the points p whose three slab coordinates dot(normals[i], p - center) all lie in [-1, 1].
    struct Solid {
        glm::vec3 center;
        std::array<glm::vec3, 3> normals;
        glm::vec3 min;
        glm::vec3 max;
    };

    // One tile's packed Detour data (null for a tile with nothing walkable), or why it could not be made.
    struct Tile {
        unsigned char* data = nullptr;
        int size = 0;
        std::string error;
    };

    static bool Voxelize(rcContext& ctx, const Solid& box, float cosSlope, int mergeClimb, rcHeightfield& hf);
    // Every tile, in row order, made on a few threads; each reads only this builder and writes only its Tile.
    void MakeTiles(const Settings& settings, int tilesX, int maxPolys, std::vector<Tile>& tiles) const;
    bool MakeTile(const Settings& settings, int tileX, int tileZ, int maxPolys, Tile& out) const;

    std::vector<Solid> boxes_;
    glm::vec3 min_{0.0f};
    glm::vec3 max_{0.0f};
};

} // namespace dz
