/*
 * Checks that worlds built from the same level share one navigation mesh through a cache, and that
 * a world can go on using its mesh once the cache has dropped it. Level builds a complete small
 * world and its mesh; the tests vary its position, its agent radius and the cache it is given.
 * Whether a mesh is shared is judged by comparing addresses, and whether two separate meshes are
 * equal by comparing fingerprints.
 */
#include "platform/nav/NavMeshCache.hpp"

#include "platform/core/World.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace dz {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A World on a 30 x 30 ground at x, with a block on it, its mesh built; sharing meshes through the given cache.
std::unique_ptr<World> Level(const std::shared_ptr<NavMeshCache>& meshes, float x, float agentRadius = 0.5f)
{
    WorldOptions options = WorldOptions::Quiet();
    // May be null, in which case the world builds a mesh for itself.
    options.navMeshes = meshes;
    auto world = std::make_unique<World>(options);
    GameObject& ground = world->CreateGameObject("Ground");
    // Half the ground's height below zero, so its top face is at y = 0 and the block, centred at y
    // = 1, stands on it.
    ground.transform().SetPosition({x, -0.5f, 0.0f});
    ground.AddComponent<BoxCollider>().size = {30.0f, 1.0f, 30.0f};
    GameObject& block = world->CreateGameObject("Block");
    block.transform().SetPosition({x, 1.0f, 0.0f});
    block.AddComponent<BoxCollider>().size = {4.0f, 2.0f, 4.0f};
    Navigation& nav = Navigation::Of(*world);
    // The radius is an input of the build, so it has to be set before Rebuild.
    nav.buildSettings.agentRadius = agentRadius;
    nav.Rebuild();
    return world;
}

TEST(NavMeshCacheTest, WorldsOnTheSameLevelShareOneMeshAndOtherLevelsOrSettingsGetTheirOwn)
{
    auto meshes = std::make_shared<NavMeshCache>();
    std::unique_ptr<World> a = Level(meshes, 0.0f);
    std::unique_ptr<World> b = Level(meshes, 0.0f);
    std::unique_ptr<World> moved = Level(meshes, 0.5f);
    std::unique_ptr<World> wider = Level(meshes, 0.0f, 0.6f);
    const NavMeshCache::Mesh* shared = Navigation::Of(*a).SharedMesh();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(Navigation::Of(*b).SharedMesh(), shared) << "the same boxes and settings: built once";
    EXPECT_NE(Navigation::Of(*moved).SharedMesh(), shared);
    EXPECT_NE(Navigation::Of(*wider).SharedMesh(), shared);
    // Four worlds but three meshes: a and b count once, the moved level and the wider agent once
    // each.
    EXPECT_EQ(meshes->Size(), 3u);
    EXPECT_EQ(Navigation::Of(*b).PolygonCount(), Navigation::Of(*a).PolygonCount());
    EXPECT_EQ(meshes->Find(shared->input).get(), shared);
    std::vector<float> nudged = shared->input;
    // A thousandth of a unit in one number is already another level: the lookup takes no near
    // matches.
    nudged.front() += 0.001f;
    EXPECT_EQ(meshes->Find(nudged), nullptr);

    // Without a cache a World builds its own, and the same level gives the same mesh bit for bit.
    std::unique_ptr<World> alone = Level(nullptr, 0.0f);
    const NavMeshCache::Mesh* own = Navigation::Of(*alone).SharedMesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, shared);
    EXPECT_EQ(NavMeshBuilder::Fingerprint(*own->mesh), NavMeshBuilder::Fingerprint(*shared->mesh));
    EXPECT_EQ(meshes->Size(), 3u);
}

TEST(NavMeshCacheTest, AWorldKeepsItsMeshWhenTheCacheLetsGoOfIt)
{
    auto meshes = std::make_shared<NavMeshCache>();
    std::unique_ptr<World> world = Level(meshes, 0.0f);
    // More levels than are kept push the first one out.
    std::vector<std::unique_ptr<World>> others;
    // Starting at 1 keeps these levels different from the one at x = 0. Together they make one
    // more than the cache keeps.
    for (std::size_t i = 1; i <= NavMeshCache::kKept; ++i) {
        others.push_back(Level(meshes, static_cast<float>(i)));
    }
    EXPECT_EQ(meshes->Size(), NavMeshCache::kKept);
    EXPECT_EQ(meshes->Find(Navigation::Of(*world).SharedMesh()->input), nullptr);
    // With the other worlds gone and the cache emptied, the mesh lives on only through the world
    // that uses it.
    others.clear();
    meshes->Clear();

    GameObject& walker = world->CreateGameObject("Walker");
    walker.transform().SetPosition({-10.0f, 0.0f, 0.0f});
    auto& agent = walker.AddComponent<NavMeshAgent>();
    world->Tick(kFrame);
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, 0.0f}));
    // The straight line is 20 long and runs through the block. Round a corner kept 0.5 clear it is
    // 7.9 + 5 + 7.9, about 20.8.
    EXPECT_GT(agent.RemainingDistance(), 20.1f) << "round the block";
    // Ten seconds of frames for the walk.
    for (int i = 0; i < 600; ++i) {
        world->Tick(kFrame);
    }
    EXPECT_NEAR(walker.transform().Position().x, 10.0f, 0.05f);
}

} // namespace
} // namespace dz
