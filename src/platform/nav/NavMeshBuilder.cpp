#include "platform/nav/NavMeshBuilder.hpp"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/trigonometric.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <system_error>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace dz {

namespace {

// Detour packs tile, polygon and reuse counter into 32 bits and wants at least 10 for the counter.
constexpr int kIdBits = 22;
// Recast keeps span heights in 13 bits; a taller level gets coarser height cells rather than clipped spans.
constexpr float kMaxHeightCells = 8000.0f;
// Walkable patches smaller than this many square metres are dropped: crate tops are not islands.
constexpr float kMinRegionArea = 4.0f;
// A box axis shorter than this is taken as flat, and given this thickness.
constexpr float kFlatAxis = 1e-3f;
// Threads that make tiles at once. Each holds one tile's height fields while it works, about 0.15 MB, handed
// back when the helpers are done: four bring a level's start to a third of one thread's time, and eight take
// little more time off. Batch runs build on many Worlds at once too.
constexpr unsigned int kMaxBuildThreads = 4;

// The C library gives each thread that allocates a heap of its own, and keeps what a thread freed in it for that
// thread's next use: the helpers' height fields would stay held, on top of everything the match later allocates
// on the main thread, as long as the process runs. Handing those free pages back once the helpers are done
// leaves the peak where one thread had it.
void ReleaseThreadScratch()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// Keeps the first error Recast reports; its timers stay off, as nothing here may read a clock.
class BuildContext : public rcContext {
  public:
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string firstError;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override
    {
        if (category == RC_LOG_ERROR && firstError.empty()) {
            firstError.assign(msg, static_cast<std::size_t>(len));
        }
    }
};

void Mix(std::uint64_t& hash, const void* data, std::size_t bytes)
{
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < bytes; ++i) {
        hash ^= p[i];
        hash *= 1099511628211ull;
    }
}

unsigned int NextPow2(unsigned int v)
{
    unsigned int p = 1;
    while (p < v) {
        p <<= 1;
    }
    return p;
}

int Log2(unsigned int v)
{
    int bits = 0;
    while ((1u << bits) < v) {
        ++bits;
    }
    return bits;
}

} // namespace

bool NavMeshBuilder::AddBox(const glm::mat4& toWorld, const glm::vec3& center, const glm::vec3& size)
{
    // The box's half axes in the world; a flat one (a plate, a zero scale) gets a sliver of thickness along
    // its missing axis, so that it still stands for a surface.
    glm::mat3 linear(toWorld);
    std::array<glm::vec3, 3> axes{linear[0] * (size.x * 0.5f), linear[1] * (size.y * 0.5f),
                                  linear[2] * (size.z * 0.5f)};
    int flat = -1;
    for (int i = 0; i < 3; ++i) {
        if (glm::length(axes[static_cast<std::size_t>(i)]) < kFlatAxis) {
            if (flat >= 0) {
                return false;
            }
            flat = i;
        }
    }
    if (flat >= 0) {
        auto k = static_cast<std::size_t>(flat);
        glm::vec3 normal = glm::cross(axes[(k + 1) % 3], axes[(k + 2) % 3]);
        if (glm::length(normal) < kFlatAxis * kFlatAxis) {
            return false;
        }
        axes[k] = glm::normalize(normal) * kFlatAxis;
    }
    glm::mat3 halfAxes(axes[0], axes[1], axes[2]);
    if (std::fabs(glm::determinant(halfAxes)) < 1e-12f) {
        return false;
    }
    glm::mat3 toSlabs = glm::inverse(halfAxes);
    Solid solid{};
    solid.center = glm::vec3(toWorld * glm::vec4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        // Row i of the inverse: slab coordinate i of a point.
        solid.normals[static_cast<std::size_t>(i)] = glm::vec3(toSlabs[0][i], toSlabs[1][i], toSlabs[2][i]);
    }
    glm::vec3 reach = glm::abs(axes[0]) + glm::abs(axes[1]) + glm::abs(axes[2]);
    solid.min = solid.center - reach;
    solid.max = solid.center + reach;
    for (const glm::vec3& v : {solid.center, solid.normals[0], solid.normals[1], solid.normals[2], reach}) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return false;
        }
    }
    min_ = boxes_.empty() ? solid.min : glm::min(min_, solid.min);
    max_ = boxes_.empty() ? solid.max : glm::max(max_, solid.max);
    boxes_.push_back(solid);
    return true;
}

std::uint64_t NavMeshBuilder::Key(const Settings& settings) const
{
    return KeyOf(Input(settings));
}

std::uint64_t NavMeshBuilder::KeyOf(const std::vector<float>& input)
{
    std::uint64_t hash = 14695981039346656037ull;
    Mix(hash, input.data(), input.size() * sizeof(float));
    return hash;
}

std::vector<float> NavMeshBuilder::Input(const Settings& settings) const
{
    static_assert(sizeof(Solid) == 18 * sizeof(float), "a box is its floats");
    std::array<float, 7> values{settings.agentRadius,
                                settings.agentHeight,
                                settings.agentMaxClimb,
                                settings.agentMaxSlope,
                                settings.cellSize,
                                settings.cellHeight,
                                static_cast<float>(settings.tileSize)};
    std::vector<float> input(boxes_.size() * 18 + values.size());
    if (!boxes_.empty()) {
        std::memcpy(input.data(), boxes_.data(), boxes_.size() * sizeof(Solid));
    }
    std::copy(values.begin(), values.end(), input.end() - static_cast<std::ptrdiff_t>(values.size()));
    return input;
}

bool NavMeshBuilder::Voxelize(rcContext& ctx, const Solid& box, float cosSlope, int mergeClimb, rcHeightfield& hf)
{
    // Every column whose cell the box touches gets the heights the box takes over that cell, slab by slab:
    // never thinner than the box, so a wall thinner than a cell still blocks, and the inside is solid. Only
    // the top of a sloped box is taken at the cell's centre.
    float cs = hf.cs;
    float ch = hf.ch;
    int x0 = std::max(0, static_cast<int>(std::floor((box.min.x - hf.bmin[0]) / cs)));
    int x1 = std::min(hf.width - 1, static_cast<int>(std::floor((box.max.x - hf.bmin[0]) / cs)));
    int z0 = std::max(0, static_cast<int>(std::floor((box.min.z - hf.bmin[2]) / cs)));
    int z1 = std::min(hf.height - 1, static_cast<int>(std::floor((box.max.z - hf.bmin[2]) / cs)));
    std::array<float, 3> spread{};
    std::array<float, 3> inverseUp{};
    std::array<unsigned char, 3> topArea{};
    // Upright: one slab bounds the height and has no horizontal part, as for any box only turned about y.
    // Its heights are then the same in every column, and the other two slabs only decide which columns.
    int heightSlabs = 0;
    bool upright = true;
    for (std::size_t i = 0; i < 3; ++i) {
        const glm::vec3& n = box.normals[i];
        spread[i] = (std::fabs(n.x) + std::fabs(n.z)) * cs * 0.5f;
        bool level = std::fabs(n.y) < 1e-9f;
        inverseUp[i] = level ? 0.0f : 1.0f / n.y;
        topArea[i] = std::fabs(n.y) >= cosSlope * glm::length(n) ? RC_WALKABLE_AREA : RC_NULL_AREA;
        if (!level) {
            ++heightSlabs;
            upright = upright && n.x == 0.0f && n.z == 0.0f;
        }
    }
    upright = upright && heightSlabs == 1;

    auto maxHeight = static_cast<float>(RC_SPAN_MAX_HEIGHT);
    unsigned short uprightMin = 0;
    unsigned short uprightMax = 0;
    auto cells = [&](float low, float high, unsigned short& smin, unsigned short& smax) {
        float bottom = std::clamp((box.center.y + low - hf.bmin[1]) / ch, 0.0f, maxHeight);
        float ceiling = std::clamp((box.center.y + high - hf.bmin[1]) / ch, 0.0f, maxHeight);
        smin = static_cast<unsigned short>(std::floor(bottom));
        smax = static_cast<unsigned short>(std::ceil(ceiling));
        if (smax <= smin) {
            smax = static_cast<unsigned short>(std::min<int>(smin + 1, RC_SPAN_MAX_HEIGHT));
        }
    };
    unsigned char uprightArea = RC_NULL_AREA;
    if (upright) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (inverseUp[i] != 0.0f) {
                float reach = std::fabs(inverseUp[i]);
                cells(-reach, reach, uprightMin, uprightMax);
                uprightArea = topArea[i];
            }
        }
    }

    for (int z = z0; z <= z1; ++z) {
        float dz = hf.bmin[2] + (static_cast<float>(z) + 0.5f) * cs - box.center.z;
        for (int x = x0; x <= x1; ++x) {
            float dx = hf.bmin[0] + (static_cast<float>(x) + 0.5f) * cs - box.center.x;
            float low = -std::numeric_limits<float>::infinity();
            float high = std::numeric_limits<float>::infinity();
            float surface = high;
            std::size_t top = 3;
            bool inside = true;
            for (std::size_t i = 0; i < 3 && inside; ++i) {
                const glm::vec3& n = box.normals[i];
                float h = n.x * dx + n.z * dz;
                float hMin = h - spread[i];
                float hMax = h + spread[i];
                if (inverseUp[i] == 0.0f) {
                    inside = hMin <= 1.0f && hMax >= -1.0f;
                } else if (!upright) {
                    float a = (-1.0f - hMax) * inverseUp[i];
                    float b = (1.0f - hMin) * inverseUp[i];
                    float centre = (n.y > 0.0f ? 1.0f - h : -1.0f - h) * inverseUp[i];
                    if (n.y < 0.0f) {
                        std::swap(a, b);
                    }
                    low = std::max(low, a);
                    high = std::min(high, b);
                    if (centre < surface) {
                        surface = centre;
                        top = i;
                    }
                }
            }
            if (!inside) {
                continue;
            }

            unsigned short smin = uprightMin;
            unsigned short smax = uprightMax;
            unsigned char area = uprightArea;
            if (!upright) {
                if (top == 3 || low > high) {
                    continue;
                }
                // The top of a sloped box is taken at the cell's centre rather than its highest corner, so
                // that walkers on a ramp stand on it rather than above it.
                cells(low, std::clamp(surface, low, high), smin, smax);
                area = topArea[top];
            }
            if (!rcAddSpan(&ctx, hf, x, z, smin, smax, area, mergeClimb)) {
                return false;
            }
        }
    }
    return true;
}

NavMeshBuilder::Result NavMeshBuilder::Build(const Settings& settings) const
{
    Result result{DetourMeshPtr(nullptr, &dtFreeNavMesh), 0, 0, {}};
    if (Empty()) {
        return result;
    }
    if (!(settings.cellSize >= 0.05f && settings.cellHeight >= 0.01f && settings.tileSize >= 16 &&
          settings.tileSize <= 1024 && settings.agentRadius >= 0.0f && settings.agentHeight > 0.0f &&
          settings.agentMaxClimb >= 0.0f && settings.agentMaxSlope > 0.0f && settings.agentMaxSlope < 90.0f)) {
        result.error = "the build settings are out of range";
        return result;
    }

    float tileWorld = static_cast<float>(settings.tileSize) * settings.cellSize;
    int tilesX = std::max(1, static_cast<int>(std::ceil((max_.x - min_.x) / tileWorld)));
    int tilesZ = std::max(1, static_cast<int>(std::ceil((max_.z - min_.z) / tileWorld)));
    auto tiles = static_cast<unsigned int>(tilesX) * static_cast<unsigned int>(tilesZ);
    int tileBits = Log2(NextPow2(tiles));
    if (tilesX > 4096 || tilesZ > 4096 || tileBits > 14) {
        result.error = "the level is too large for the navigation grid; raise the cell or tile size";
        return result;
    }
    int polyBits = std::min(20, kIdBits - tileBits);

    DetourMeshPtr mesh(dtAllocNavMesh(), &dtFreeNavMesh);
    dtNavMeshParams params{};
    params.orig[0] = min_.x;
    params.orig[1] = min_.y;
    params.orig[2] = min_.z;
    params.tileWidth = tileWorld;
    params.tileHeight = tileWorld;
    params.maxTiles = static_cast<int>(tiles);
    params.maxPolys = 1 << polyBits;
    if (mesh == nullptr || dtStatusFailed(mesh->init(&params))) {
        result.error = "Detour could not set up the mesh";
        return result;
    }
    // Tiles are independent: they are made on a few threads, then added one by one in row order, so the mesh
    // and its polygon ids are the same whatever the threads did first. The first failed tile in that order
    // names the error, as if they had been made one after another.
    std::vector<Tile> made(tiles);
    MakeTiles(settings, tilesX, params.maxPolys, made);
    for (std::size_t i = 0; i < made.size(); ++i) {
        Tile& tile = made[i];
        if (!tile.error.empty()) {
            result.error = std::move(tile.error);
            break;
        }
        if (tile.data != nullptr) {
            if (dtStatusFailed(mesh->addTile(tile.data, tile.size, DT_TILE_FREE_DATA, 0, nullptr))) {
                result.error = "Detour could not add a tile";
                break;
            }
            tile.data = nullptr; // the mesh owns it now
        }
    }
    for (Tile& tile : made) {
        dtFree(tile.data);
    }
    if (!result.error.empty()) {
        return result;
    }
    const dtNavMesh& built = *mesh;
    for (int i = 0; i < built.getMaxTiles(); ++i) {
        const dtMeshTile* tile = built.getTile(i);
        if (tile != nullptr && tile->header != nullptr) {
            ++result.tileCount;
            result.polygonCount += tile->header->polyCount;
        }
    }
    result.mesh = std::move(mesh);
    return result;
}

std::uint64_t NavMeshBuilder::Fingerprint(const dtNavMesh& mesh)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        dtTileRef ref = mesh.getTileRef(tile);
        Mix(hash, &i, sizeof i);
        Mix(hash, &ref, sizeof ref);
        Mix(hash, tile->data, static_cast<std::size_t>(tile->dataSize));
    }
    return hash;
}

void NavMeshBuilder::MakeTiles(const Settings& settings, int tilesX, int maxPolys, std::vector<Tile>& tiles) const
{
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < tiles.size();) {
            int x = static_cast<int>(i % static_cast<std::size_t>(tilesX));
            int z = static_cast<int>(i / static_cast<std::size_t>(tilesX));
            MakeTile(settings, x, z, maxPolys, tiles[i]);
        }
    };
    unsigned int threads = settings.maxThreads > 0
                               ? settings.maxThreads
                               : std::min(std::max(1u, std::thread::hardware_concurrency()), kMaxBuildThreads);
    unsigned int helpers = std::min(threads, std::max(1u, static_cast<unsigned int>(tiles.size()))) - 1;
    std::vector<std::thread> pool;
    for (unsigned int i = 0; i < helpers; ++i) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break; // no more threads to be had: this one and those started share the work
        }
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (!pool.empty()) {
        ReleaseThreadScratch();
    }
}

bool NavMeshBuilder::MakeTile(const Settings& settings, int tileX, int tileZ, int maxPolys, Tile& out) const
{
    std::string& error = out.error;
    BuildContext ctx;
    rcConfig cfg{};
    cfg.cs = settings.cellSize;
    cfg.ch = std::max(settings.cellHeight, (max_.y - min_.y) / kMaxHeightCells);
    cfg.walkableSlopeAngle = settings.agentMaxSlope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(settings.agentHeight / cfg.ch)));
    cfg.walkableClimb = static_cast<int>(std::floor(settings.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(settings.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    // In cells. The agent's radius is one cell of erosion, so an outline may stray only part of a cell:
    // 0.7 still straightens the steps along a slanted wall (fewer polygons, a faster build), and walkers
    // keep their radius from most walls and at least half of it from any corner.
    cfg.maxSimplificationError = 0.7f;
    cfg.minRegionArea = static_cast<int>(kMinRegionArea / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    cfg.tileSize = settings.tileSize;
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;

    float tileWorld = static_cast<float>(cfg.tileSize) * cfg.cs;
    float border = static_cast<float>(cfg.borderSize) * cfg.cs;
    cfg.bmin[0] = min_.x + static_cast<float>(tileX) * tileWorld - border;
    cfg.bmin[1] = min_.y;
    cfg.bmin[2] = min_.z + static_cast<float>(tileZ) * tileWorld - border;
    cfg.bmax[0] = min_.x + static_cast<float>(tileX + 1) * tileWorld + border;
    cfg.bmax[1] = max_.y;
    cfg.bmax[2] = min_.z + static_cast<float>(tileZ + 1) * tileWorld + border;

    auto fail = [&](const char* step) {
        error = std::string("Recast failed to ") + step + (ctx.firstError.empty() ? "" : ": " + ctx.firstError);
        return false;
    };
    std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> solid(rcAllocHeightfield(), &rcFreeHeightField);
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        return fail("create the height field");
    }
    float cosSlope = std::cos(glm::radians(settings.agentMaxSlope));
    bool any = false;
    for (const Solid& box : boxes_) {
        if (box.max.x >= cfg.bmin[0] && box.min.x <= cfg.bmax[0] && box.max.z >= cfg.bmin[2] &&
            box.min.z <= cfg.bmax[2]) {
            if (!Voxelize(ctx, box, cosSlope, cfg.walkableClimb, *solid)) {
                return fail("add a span");
            }
            any = true;
        }
    }
    if (!any) {
        return true;
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // No ledge filter: a drop higher than the climb leaves the spans unconnected, and the erosion below
    // already keeps the agent's radius away from unconnected edges.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> compact(rcAllocCompactHeightfield(),
                                                                                   &rcFreeCompactHeightfield);
    if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact)) {
        return fail("compact the height field");
    }
    solid.reset();
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact)) {
        return fail("erode the walkable area");
    }
    // Layer partitioning: nearly the polygons of the watershed one at half its cost on open ground.
    if (!rcBuildLayerRegions(&ctx, *compact, cfg.borderSize, cfg.minRegionArea)) {
        return fail("build regions");
    }

    std::unique_ptr<rcContourSet, void (*)(rcContourSet*)> contours(rcAllocContourSet(), &rcFreeContourSet);
    if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        return fail("trace contours");
    }
    if (contours->nconts == 0) {
        return true;
    }
    std::unique_ptr<rcPolyMesh, void (*)(rcPolyMesh*)> polys(rcAllocPolyMesh(), &rcFreePolyMesh);
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        return fail("build polygons");
    }
    std::unique_ptr<rcPolyMeshDetail, void (*)(rcPolyMeshDetail*)> detail(rcAllocPolyMeshDetail(),
                                                                          &rcFreePolyMeshDetail);
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        return fail("build the height detail");
    }
    if (polys->npolys == 0) {
        return true;
    }
    if (polys->nverts >= 0xffff || polys->npolys > maxPolys) {
        error = "a tile holds too many polygons; lower the tile size";
        return false;
    }
    for (int i = 0; i < polys->npolys; ++i) {
        auto flags = static_cast<unsigned short>(polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0);
        // Level across its height detail (which holds its corners too): walkers on it need no look-up.
        const unsigned int* sub = &detail->meshes[static_cast<std::ptrdiff_t>(i) * 4];
        float low = std::numeric_limits<float>::infinity();
        float high = -low;
        for (unsigned int j = 0; j < sub[1]; ++j) {
            float y = detail->verts[(sub[0] + j) * 3 + 1];
            low = std::min(low, y);
            high = std::max(high, y);
        }
        if (high - low < 1e-3f) {
            flags = static_cast<unsigned short>(flags | kLevelFlag);
        }
        polys->flags[i] = flags;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = settings.agentHeight;
    params.walkableRadius = settings.agentRadius;
    params.walkableClimb = settings.agentMaxClimb;
    params.tileX = tileX;
    params.tileY = tileZ;
    params.tileLayer = 0;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    if (!dtCreateNavMeshData(&params, &out.data, &out.size)) {
        out.data = nullptr;
        error = "Detour could not pack a tile";
        return false;
    }
    return true;
}

} // namespace dz
