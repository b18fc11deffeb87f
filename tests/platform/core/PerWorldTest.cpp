#include "platform/core/PerWorld.hpp"
#include "platform/core/World.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

// A manager in the shape of the design's: one per World, reached through a static Instance.
class Keeper : public Component {
  public:
    static constexpr PerWorld<Ref<Keeper>> Instance{};
    static constexpr PerWorld<Ref<Keeper>> Spare{};
    void Awake() override
    {
        Ref<Keeper>& instance = Instance(GetWorld());
        if (instance && instance.Get() != this) {
            GetWorld().Destroy(*this);
            return;
        }
        instance = this;
    }
};

// Notes its name in a list when it is destroyed.
struct Noted {
    std::vector<std::string>* log = nullptr;
    std::string name = "unnamed";
    ~Noted()
    {
        if (log != nullptr) {
            log->push_back(name);
        }
    }
};
constexpr PerWorld<Noted> kFirst{};
constexpr PerWorld<Noted> kSecond{};

TEST(PerWorld, EachWorldHasItsOwnValueAndEachFieldItsOwnSlot)
{
    World a(WorldOptions::Quiet());
    World b(WorldOptions::Quiet());
    Keeper& keeperA = a.CreateGameObject("Manager").AddComponent<Keeper>();
    Keeper& keeperB = b.CreateGameObject("Manager").AddComponent<Keeper>();
    a.Tick(0.02f);
    b.Tick(0.02f);
    EXPECT_EQ(Keeper::Instance(a).Get(), &keeperA);
    EXPECT_EQ(Keeper::Instance(b).Get(), &keeperB) << "the second World's manager kept itself";
    EXPECT_FALSE(keeperB.IsDestroyed());
    EXPECT_FALSE(Keeper::Spare(a)) << "a field of the same type is a slot of its own";

    // Within one World the design's rule still holds: a second manager removes itself.
    Ref<Keeper> second = a.CreateGameObject("Other").AddComponent<Keeper>();
    a.Tick(0.02f);
    EXPECT_FALSE(second);
    EXPECT_EQ(Keeper::Instance(a).Get(), &keeperA);
}

TEST(PerWorld, PeekMakesNothingAndValuesGoWithTheirWorldNewestFirst)
{
    std::vector<std::string> log;
    {
        World world(WorldOptions::Quiet());
        EXPECT_EQ(kFirst.Peek(world), nullptr);
        EXPECT_EQ(world.Locals().Size(), 0u);
        kFirst(world) = Noted{&log, "first"};
        kSecond(world) = Noted{&log, "second"};
        log.clear(); // the temporaries above
        EXPECT_EQ(kFirst.Peek(world), &kFirst(world));
        EXPECT_EQ(kFirst(world).name, "first");
        EXPECT_TRUE(log.empty());
    }
    EXPECT_EQ(log, (std::vector<std::string>{"second", "first"}));
}

} // namespace
} // namespace dz
