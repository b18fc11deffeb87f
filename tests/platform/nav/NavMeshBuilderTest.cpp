/*
 * Lays boxes and checks what mesh comes of them. The fixture tests go through a world: the
 * navigation makes a mesh of the boxes, and sampled points or a walking agent show where the floor
 * is. The other tests drive the builder alone, AddBox first and then Build or Key, to show that
 * equal input gives an equal mesh and key and that refused input gives no mesh.
 */
#include "platform/nav/NavMeshBuilder.hpp"

#include "support/NavFixture.hpp"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <limits>

namespace dz {
namespace {

// What the builder makes of boxes, seen through the navigation that uses its meshes.
class NavMeshBuilderTest : public test::NavFixture {
  protected:
    bool Walkable(const glm::vec3& p) { return Nav().SamplePosition(p).has_value(); }
};

TEST_F(NavMeshBuilderTest, BoxesAreSolidThinWallsBlockAndFlatPlatesAreFloors)
{
    Ground();
    // Inside a building there is no floor: the point is too far from both the ground and the roof.
    Box("Building", {0.0f, 3.0f, 0.0f}, {10.0f, 6.0f, 10.0f});
    // No Rebuild comes first: the mesh is made on demand from the boxes laid so far, which is why
    // the plate added later is not in it.
    EXPECT_FALSE(Walkable({0.0f, 0.2f, 0.0f}));
    auto roof = Nav().SamplePosition({0.0f, 5.0f, 0.0f});
    ASSERT_TRUE(roof.has_value());
    EXPECT_NEAR(roof->y, 6.0f, 0.15f);

    // A plate with no thickness, away from the ground.
    Box("Plate", {40.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 6.0f});
    auto plate = Nav().SamplePosition({40.0f, 0.5f, 0.0f});
    EXPECT_FALSE(plate.has_value()) << "built before the plate was laid";
    Nav().Rebuild();
    plate = Nav().SamplePosition({40.0f, 0.5f, 0.0f});
    ASSERT_TRUE(plate.has_value());
    EXPECT_NEAR(plate->y, 0.0f, 0.15f);
}

TEST_F(NavMeshBuilderTest, AWallThinnerThanACellSplitsTheGround)
{
    Ground(20.0f);
    // Only 0.1 thick, but 20 long in z, from -10 to 10, so no way round its ends is left.
    Box("Fence", {0.0f, 1.0f, 0.0f}, {0.1f, 2.0f, 20.0f});
    NavMeshAgent& agent = Walker({-5.0f, 0.0f, 0.0f});
    Step();
    // A target that cannot be reached is still accepted; the agent gets a partial path, which
    // PathComplete tells apart.
    ASSERT_TRUE(agent.SetDestination({5.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(agent.PathComplete());
    Advance(4.0);
    EXPECT_LT(agent.transform().Position().x, -0.3f);
}

// Tiles are made on several threads; whichever finishes first, each build of the same level is the same mesh to
// the byte, links and polygon ids included, since those depend on the order the tiles are added in.
TEST(NavMeshBuilder, TilesMadeOnThreadsGiveTheSameMeshEveryTime)
{
    auto build = [](unsigned int threads) {
        NavMeshBuilder builder;
        builder.AddBox(glm::mat4(1.0f), {0.0f, -0.5f, 0.0f}, {240.0f, 1.0f, 240.0f});
        for (int i = 0; i < 40; ++i) {
            // Steps of 37 and 53 modulo 200 scatter the boxes without random numbers, the same in
            // each build: i = 6 gives 22 and 118, so x = -78 and z = 18.
            float x = -100.0f + static_cast<float>((i * 37) % 200);
            float z = -100.0f + static_cast<float>((i * 53) % 200);
            glm::mat4 at = glm::rotate(glm::translate(glm::mat4(1.0f), {x, 1.5f, z}),
                                       glm::radians(7.0f * static_cast<float>(i)), glm::vec3(0.0f, 1.0f, 0.0f));
            builder.AddBox(at, glm::vec3(0.0f), {3.0f + static_cast<float>(i % 5), 3.0f, 2.0f});
        }
        NavMeshBuilder::Settings settings;
        settings.maxThreads = threads;
        return builder.Build(settings);
    };
    NavMeshBuilder::Result first = build(0);
    ASSERT_TRUE(first.error.empty()) << first.error;
    // With few tiles the threads would have little chance to finish out of order.
    ASSERT_GT(first.tileCount, 16);
    // Again on the default threads, then on one thread alone and on three.
    for (unsigned int threads : {0u, 0u, 1u, 3u}) {
        NavMeshBuilder::Result next = build(threads);
        ASSERT_TRUE(next.error.empty()) << next.error;
        ASSERT_EQ(next.tileCount, first.tileCount);
        ASSERT_EQ(next.polygonCount, first.polygonCount);
        EXPECT_EQ(NavMeshBuilder::Fingerprint(*next.mesh), NavMeshBuilder::Fingerprint(*first.mesh));
    }
}

TEST(NavMeshBuilder, BadBoxesAndSettingsAreRefusedWithoutAMesh)
{
    NavMeshBuilder builder;
    const glm::mat4 identity(1.0f);
    // Flat in two directions leaves no surface to stand on; a plate, flat in one, is accepted.
    EXPECT_FALSE(builder.AddBox(identity, glm::vec3(0.0f), {0.0f, 2.0f, 0.0f})) << "a line";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(builder.AddBox(identity, {nan, 0.0f, 0.0f}, glm::vec3(1.0f)));
    // The size is fine here but the scale flattens x and y, so flatness is judged after the
    // transform.
    EXPECT_FALSE(builder.AddBox(glm::scale(identity, {0.0f, 0.0f, 1.0f}), glm::vec3(0.0f), glm::vec3(1.0f)));
    EXPECT_TRUE(builder.Empty());
    NavMeshBuilder::Result none = builder.Build({});
    // Nothing to build is not an error, so a caller has to look at the mesh pointer and not just
    // at the error text.
    EXPECT_EQ(none.mesh, nullptr);
    EXPECT_TRUE(none.error.empty());

    ASSERT_TRUE(builder.AddBox(identity, glm::vec3(0.0f), {400.0f, 1.0f, 400.0f}));
    struct Case {
        const char* name = "";
        NavMeshBuilder::Settings settings;
        const char* error = "";
    };
    NavMeshBuilder::Settings tooFine;
    tooFine.cellSize = 0.05f;
    // Tiles of 16 cells at 0.05 are 0.8 wide, so the 400 by 400 slab would take 500 x 500 = 250000
    // of them.
    tooFine.tileSize = 16;
    NavMeshBuilder::Settings steep;
    steep.agentMaxSlope = 90.0f;
    NavMeshBuilder::Settings noCell;
    noCell.cellSize = 0.0f;
    const Case cases[] = {
        {"no cell", noCell, "the build settings are out of range"},
        {"vertical slope", steep, "the build settings are out of range"},
        {"too many tiles", tooFine, "the level is too large for the navigation grid; raise the cell or tile size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One builder serves all the cases: a failed build keeps its boxes, or the last case would
        // find no level to be too large.
        NavMeshBuilder::Result result = builder.Build(c.settings);
        EXPECT_EQ(result.mesh, nullptr);
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(NavMeshBuilder, TheKeyFollowsGeometryAndSettings)
{
    auto level = [](float x) {
        NavMeshBuilder b;
        b.AddBox(glm::mat4(1.0f), glm::vec3(0.0f), {20.0f, 1.0f, 20.0f});
        b.AddBox(glm::translate(glm::mat4(1.0f), {x, 1.0f, 0.0f}), glm::vec3(0.0f), glm::vec3(2.0f));
        return b;
    };
    NavMeshBuilder::Settings settings;
    // Two builders filled alike give one key, so it comes from the content and not from the
    // object.
    EXPECT_EQ(level(3.0f).Key(settings), level(3.0f).Key(settings));
    EXPECT_NE(level(3.0f).Key(settings), level(3.5f).Key(settings));
    NavMeshBuilder::Settings wider = settings;
    wider.agentRadius = 0.6f;
    EXPECT_NE(level(3.0f).Key(settings), level(3.0f).Key(wider));
}

} // namespace
} // namespace dz
