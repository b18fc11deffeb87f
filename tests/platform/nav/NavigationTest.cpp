/*
 * Follows level geometry through a world's navigation: which colliders become mesh, when a mesh is
 * made, kept or replaced, and what that does to agents. Tests lay objects, then sample points or
 * send an agent. The first query makes a mesh from what is there; later changes to the objects
 * wait for Rebuild or a scene load. MeshVersion tells a kept mesh from a new one.
 */
#include "platform/nav/Navigation.hpp"

#include "support/NavFixture.hpp"

#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace dz {
namespace {

using test::FlatDistance;

class NavigationTest : public test::NavFixture {
  protected:
    bool Walkable(const glm::vec3& p) { return Nav().SamplePosition(p).has_value(); }
};

TEST_F(NavigationTest, TheMeshIsBuiltFromEnabledSolidBoxesOnWalkableLayersThatNoAgentCarries)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the cases can only be lambdas that capture nothing; the one
        // that needs the world reaches it through the floor.
        void (*change)(GameObject& floor);
        bool walkable;
    };
    const Case cases[] = {
        {"plain box", [](GameObject&) {}, true},
        {"trigger", [](GameObject& f) { f.GetComponent<BoxCollider>()->isTrigger = true; }, false},
        {"collider disabled", [](GameObject& f) { f.GetComponent<BoxCollider>()->SetEnabled(false); }, false},
        {"object inactive", [](GameObject& f) { f.SetActive(false); }, false},
        {"layer outside the mask", [](GameObject& f) { f.SetLayer(5); }, false},
        {"layer 6 inside the mask", [](GameObject& f) { f.SetLayer(6); }, true},
        {"object carries a disabled agent", [](GameObject& f) { f.AddComponent<NavMeshAgent>().SetEnabled(false); },
         false},
        {"under an object carrying an agent",
         [](GameObject& f) {
             GameObject& walker = f.GetWorld().CreateGameObject("Carrier");
             walker.transform().SetPosition({40.0f, 0.0f, 0.0f});
             // Disabled and still counted: carrying the component is what leaves the box out,
             // whether or not the agent runs.
             walker.AddComponent<NavMeshAgent>().SetEnabled(false);
             f.SetParent(&walker);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no floor or mesh is left over from the one before.
        World level;
        Navigation& nav = Navigation::Of(level);
        nav.walkableMask = Navigation::kAllLayers & ~(1u << 5);
        GameObject& floor = level.CreateGameObject("Floor");
        floor.transform().SetPosition({0.0f, -0.5f, 0.0f});
        floor.AddComponent<BoxCollider>().size = {10.0f, 1.0f, 10.0f};
        c.change(floor);
        nav.Rebuild();
        EXPECT_EQ(nav.SamplePosition({0.0f, 0.0f, 0.0f}).has_value(), c.walkable);
        // The floor is the only geometry, so leaving it out means no mesh at all rather than a
        // mesh with a gap.
        EXPECT_EQ(nav.HasMesh(), c.walkable);
    }
}

TEST_F(NavigationTest, SpheresAndCapsulesAreNotLevelGeometry)
{
    GameObject& ball = world.CreateGameObject("Ball");
    ball.AddComponent<SphereCollider>().radius = 10.0f;
    GameObject& pill = world.CreateGameObject("Pill");
    pill.transform().SetPosition({30.0f, 0.0f, 0.0f});
    pill.AddComponent<CapsuleCollider>().radius = 10.0f;
    EXPECT_FALSE(Nav().HasMesh());
    // The very top of the ball, which would be floor if spheres counted.
    EXPECT_FALSE(Walkable({0.0f, 10.0f, 0.0f}));
}

TEST_F(NavigationTest, BoxesArePlacedByTheirWholeTransformChain)
{
    // A 5 x 1 box under a parent scaled 2 in x and z and turned 45 degrees: a 10 m by 2 m strip along the
    // diagonal, moved 4 m along it by the box's own centre.
    GameObject& parent = world.CreateGameObject("Parent");
    parent.transform().SetPosition({0.0f, -0.5f, 0.0f});
    parent.transform().SetEulerAngles({0.0f, 45.0f, 0.0f});
    parent.transform().SetLocalScale({2.0f, 1.0f, 2.0f});
    GameObject& strip = world.CreateGameObject("Strip", &parent);
    auto& box = strip.AddComponent<BoxCollider>();
    box.size = {5.0f, 1.0f, 1.0f};
    box.center = {2.0f, 0.0f, 0.0f};
    // Narrow enough that the outside points below, 1.5 m or more from the strip, are not matched
    // to its edge.
    Nav().sampleExtents = {0.3f, 1.0f, 0.3f};
    // Local +x turned 45 degrees about y points to (+x, -z); the strip runs from -1 to 9 along it.
    const glm::vec3 along = glm::normalize(glm::vec3(1.0f, 0.0f, -1.0f));
    const glm::vec3 across = glm::normalize(glm::vec3(1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(Walkable(along * 0.0f));
    // One metre inside the far end. Were the box's centre not scaled by the parent, the strip
    // would run from -3 to 7 and this point would miss it.
    EXPECT_TRUE(Walkable(along * 8.0f));
    EXPECT_FALSE(Walkable(along * -3.0f));
    EXPECT_FALSE(Walkable(along * 11.0f));
    EXPECT_FALSE(Walkable(along * 4.0f + across * 2.5f));
    auto top = Nav().SamplePosition(along * 4.0f + glm::vec3(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(top.has_value());
    EXPECT_NEAR(top->y, 0.0f, 0.15f);
}

TEST_F(NavigationTest, EachLoadedSceneGetsItsOwnMesh)
{
    world.Scenes().AddScene("West", [](World& w) {
        GameObject& g = w.CreateGameObject("Ground");
        g.transform().SetPosition({0.0f, -0.5f, 0.0f});
        g.AddComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
    });
    world.Scenes().AddScene("East", [](World& w) {
        GameObject& g = w.CreateGameObject("Ground");
        g.transform().SetPosition({100.0f, -0.5f, 0.0f});
        g.AddComponent<BoxCollider>().size = {20.0f, 1.0f, 20.0f};
        // Sent on its way while the scene is still being built, before the agent has woken.
        GameObject& walker = w.CreateGameObject("Walker");
        walker.transform().SetPosition({95.0f, 0.0f, 0.0f});
        walker.AddComponent<NavMeshAgent>().SetDestination({105.0f, 0.0f, 0.0f});
    });
    // The navigation belongs to the world and outlasts its scenes, so this reference holds across
    // the loads below.
    Navigation& nav = Nav();
    world.Scenes().LoadScene("West");
    Step();
    EXPECT_TRUE(Walkable({0.0f, 0.0f, 0.0f}));
    EXPECT_FALSE(Walkable({100.0f, 0.0f, 0.0f}));
    std::uint64_t westMesh = nav.MeshVersion();

    world.Scenes().LoadScene("East");
    Step();
    EXPECT_FALSE(Walkable({0.0f, 0.0f, 0.0f}));
    EXPECT_TRUE(Walkable({100.0f, 0.0f, 0.0f}));
    EXPECT_NE(nav.MeshVersion(), westMesh);
    NavMeshAgent* agent = world.Find("Walker")->GetComponent<NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    Advance(4.0);
    // Ten metres within 4 s: the destination given before the agent woke was kept and acted on
    // later.
    EXPECT_LT(FlatDistance(agent->transform().Position(), {105.0f, 0.0f, 0.0f}), 0.05f);
    EXPECT_TRUE(agent->PathComplete());

    // The same level again: its mesh is the one already built.
    std::uint64_t eastMesh = nav.MeshVersion();
    world.Scenes().LoadScene("East");
    Step();
    // The objects are new but their geometry is equal, so the version stays.
    EXPECT_EQ(nav.MeshVersion(), eastMesh);
    EXPECT_TRUE(Walkable({100.0f, 0.0f, 0.0f}));
}

TEST_F(NavigationTest, RebuildKeepsAnUnchangedMeshAndPutsAgentsOnANewOne)
{
    Ground();
    GameObject& block = Box("Block", {0.0f, 1.0f, 5.0f}, {4.0f, 2.0f, 4.0f});
    NavMeshAgent& agent = Walker({-10.0f, 0.0f, 5.0f});
    Step();
    ASSERT_TRUE(agent.SetDestination({10.0f, 0.0f, 5.0f}));
    float roundTheBlock = agent.RemainingDistance();
    // Straight through is 20. The block covers x -2 to 2 and z 3 to 7, so even hugging its corners
    // takes about 8.25 + 4 + 8.25 = 20.5.
    EXPECT_GT(roundTheBlock, 20.1f);
    std::uint64_t version = Nav().MeshVersion();
    Nav().Rebuild();
    EXPECT_EQ(Nav().MeshVersion(), version);

    block.transform().SetPosition({0.0f, 1.0f, -8.0f});
    Nav().Rebuild();
    EXPECT_NE(Nav().MeshVersion(), version);
    // No new SetDestination was given: the path to the old target is found again on the new mesh.
    EXPECT_TRUE(agent.HasPath());
    EXPECT_NEAR(agent.RemainingDistance(), 20.0f, 0.05f) << "found again: straight now that the block moved";
    Advance(8.0);
    EXPECT_LT(FlatDistance(agent.transform().Position(), {10.0f, 0.0f, 5.0f}), 0.05f);
}

TEST_F(NavigationTest, NoGeometryOrBadSettingsLeaveNoMeshAndAgentsStandAside)
{
    NavMeshAgent& agent = Walker({0.0f, 0.0f, 0.0f});
    Step();
    EXPECT_FALSE(Nav().HasMesh());
    EXPECT_FALSE(agent.IsOnNavMesh());
    // With no mesh to search, the request is refused; the steps that follow must cope with an
    // agent that stands nowhere.
    EXPECT_FALSE(agent.SetDestination({1.0f, 0.0f, 0.0f}));
    Advance(1.0);

    Ground();
    Nav().buildSettings.cellSize = 0.0f;
    Nav().Rebuild();
    EXPECT_FALSE(Nav().HasMesh());
    // The builder's error text is carried into the log after the navigation's own prefix.
    EXPECT_TRUE(GetLog().Contains("Navigation mesh build failed: the build settings are out of range"));

    Nav().buildSettings = NavMeshBuilder::Settings{};
    Nav().Rebuild();
    EXPECT_TRUE(Nav().HasMesh());
    // No step runs after the rebuild, so an agent that was waiting need not be stepped to get onto
    // the mesh.
    EXPECT_TRUE(agent.IsOnNavMesh()) << "put on the mesh once there is one";
    EXPECT_TRUE(agent.SetDestination({1.0f, 0.0f, 0.0f}));
}

TEST_F(NavigationTest, ABrokenBoxIsLeftOutWithAWarning)
{
    Ground();
    GameObject& notANumber = Box("NotANumber", {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    // The scale carries the NaN: the collider's own size is fine and only the transformed box is
    // not.
    notANumber.transform().SetLocalScale({std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f});
    Box("Line", {5.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f});
    // Two bad boxes must not cost the level its mesh; the ground is still built.
    EXPECT_TRUE(Nav().HasMesh());
    EXPECT_TRUE(Walkable({5.0f, 0.0f, 5.0f}));
    for (const char* name : {"NotANumber", "Line"}) {
        EXPECT_TRUE(GetLog().Contains(std::string("Navigation: the box of '") + name +
                                      "' is flat in two directions or not finite, and is left out of the mesh"))
            << name;
    }
}

} // namespace
} // namespace dz
