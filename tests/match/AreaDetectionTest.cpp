#include "match/AreaDetection.hpp"

#include "match/myGameManager.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "support/ArenaFixture.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dz {
namespace {

using test::FlatDistance;

// Notes the game time of every trigger enter and leave its object hears, with the other side's tag.
class TriggerLog : public Component {
  public:
    struct Entry {
        double at;
        bool enter;
        std::string tag;
    };

    void OnTriggerEnter(Collider& other) override { Note(true, other); }
    void OnTriggerExit(Collider& other) override { Note(false, other); }

    // The first enter (or leave) of a volume tagged tag after the given time; -1 for none.
    double First(bool enter, const std::string& tag, double after = -1.0) const
    {
        for (const Entry& e : entries) {
            if (e.enter == enter && e.tag == tag && e.at > after) {
                return e.at;
            }
        }
        return -1.0;
    }

    std::vector<Entry> entries;

  private:
    void Note(bool enter, Collider& other) { entries.push_back(Entry{Time().Time(), enter, other.gameObject().Tag()}); }
};

// The zone as a battle-royale landing leaves it on an 80 x 80 ground: the shrinking volume "DangerZone", a box
// reaching kZoneRadius from the origin each way, and the safe point "SafeZone", a 3 x 3 volume at the origin;
// or the same level in the campaign. The opening's switch of sets is over before any unit is made.
class AreaDetectionTest : public test::ArenaFixture {
  protected:
    static constexpr float kZoneRadius = 10.0f;
    static constexpr float kWalkSpeed = 2.0f;

    struct Hit {
        double at;
        float amount;
    };

    void Build(const char* mode, bool withManager = true)
    {
        if (mode != nullptr) {
            world.Prefs().SetString("GameMode", mode);
        }
        Ground(80.0f);
        Nav().Rebuild();
        safePoint = &Volume("SafeZone", "SafeZone", {0.0f, 1.0f, 0.0f}, {3.0f, 2.0f, 3.0f});
        // A box of size 2 scaled by the zone size reaches that size from its centre.
        zone = &Volume("DangerZone", "DangerZone", {0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 2.0f});
        zone->transform().SetLocalScale({kZoneRadius, 10.0f, kZoneRadius});
        if (withManager) {
            manager = &world.CreateGameObject("GameManager").AddComponent<myGameManager>();
            manager->safeZone = *safePoint;
            manager->dangerZone = *zone;
            manager->DeadAreas = {DeadArea{1000.0f, kZoneRadius, 0.0f}};
        }
        Advance(1.1);
    }

    // An enemy with the zone's detection and a trigger log on its hit zone.
    EnemyRig Enemy(const glm::vec3& at, const std::string& name = "Enemy")
    {
        EnemyRig rig = EnemyUnit(at, name);
        rig.nav->speed = kWalkSpeed;
        rig.agent->listenRange = 0.0f;
        rig.part->AddComponent<AreaDetection>();
        rig.part->AddComponent<TriggerLog>();
        return rig;
    }
    static TriggerLog& LogOf(const EnemyRig& rig) { return *rig.part->GetComponent<TriggerLog>(); }

    // Steps frame by frame for seconds, noting each fall of the hit points with its game time.
    void Watch(double seconds, const std::function<float()>& hitPoints, std::vector<Hit>& hits)
    {
        auto frames = static_cast<long long>(std::llround(seconds / static_cast<double>(frameSeconds)));
        for (long long i = 0; i < frames; ++i) {
            float before = hitPoints();
            Step();
            if (hitPoints() < before) {
                hits.push_back(Hit{Now(), before - hitPoints()});
            }
        }
    }

    static void ExpectHits(const std::vector<Hit>& hits, double from, std::size_t count)
    {
        ASSERT_EQ(hits.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_NEAR(hits[i].at - from, static_cast<double>(i), 1e-3) << "hit " << i;
            EXPECT_EQ(hits[i].amount, AreaDetection::kZoneDamage) << "hit " << i;
        }
    }

    bool SentToSafePoint(const EnemyRig& rig) const
    {
        return rig.agent->target.Get() == safePoint && rig.agent->orderedMove && rig.agent->cancelRotate &&
               rig.agent->startPosition == safePoint->transform().Position();
    }

    myGameManager* manager = nullptr;
    GameObject* safePoint = nullptr;
    GameObject* zone = nullptr;
};

TEST_F(AreaDetectionTest, ThePlayerOutsideTakesFiveAtOnceAndEverySecondUntilBackInside)
{
    Build("Battle Royale Mode");
    FirstPersonPlayer& player = PlayerUnit({5.0f, 1.0f, 0.0f});
    auto& area = player.gameObject().AddComponent<AreaDetection>();
    auto& log = player.gameObject().AddComponent<TriggerLog>();
    std::vector<Hit> hits;
    auto hitPoints = [&] { return player.hitPoints; };
    Watch(1.0, hitPoints, hits);
    EXPECT_TRUE(hits.empty()) << "inside from the start";

    player.transform().SetPosition({30.0f, 1.0f, 0.0f});
    Watch(2.5, hitPoints, hits);
    player.transform().SetPosition({5.0f, 1.0f, 0.0f});
    Watch(5.0, hitPoints, hits);

    double out = log.First(false, "DangerZone");
    double back = log.First(true, "DangerZone", out);
    ASSERT_GT(out, 0.0);
    ASSERT_GT(back, out);
    EXPECT_NEAR(back - out, 2.5, 0.05);
    ExpectHits(hits, out, 3);
    EXPECT_EQ(player.hitPoints, 85.0f) << "nothing after the way back in";
    EXPECT_TRUE(area.inDangerZone) << "never cleared for the player";
}

TEST_F(AreaDetectionTest, AnEnemyInsideWalksToTheSafePointUntilReleased)
{
    Build("Battle Royale Mode");
    // Too far to reach the safe point in 5 s: released 5 s after it first touched the zone. Close to it: released
    // as it steps into the safe point's volume.
    EnemyRig far = Enemy({8.0f, 0.0f, 4.0f}, "Far");
    far.nav->speed = 1.0f;
    EnemyRig near = Enemy({0.0f, 0.0f, -4.0f}, "Near");
    Step();
    EXPECT_TRUE(SentToSafePoint(far)) << "sent on its first frame";
    EXPECT_TRUE(SentToSafePoint(near));
    glm::vec3 farStart = far.root->transform().Position();
    double farReleased = -1.0;
    double nearReleased = -1.0;
    glm::vec3 farAtRelease{0.0f};
    for (int frame = 0; frame < 8 * 60; ++frame) {
        Step();
        if (farReleased < 0.0 && !far.agent->target) {
            farReleased = Now();
            farAtRelease = far.root->transform().Position();
        }
        if (nearReleased < 0.0 && !near.agent->target) {
            nearReleased = Now();
        }
    }
    const glm::vec3 safeAt = safePoint->transform().Position();
    double farTouched = LogOf(far).First(true, "DangerZone");
    ASSERT_GT(farTouched, 0.0);
    ASSERT_GT(farReleased, 0.0);
    EXPECT_NEAR(farReleased - farTouched, 5.0, 1e-3);
    EXPECT_EQ(LogOf(far).First(true, "SafeZone"), -1.0);
    EXPECT_LT(FlatDistance(farAtRelease, safeAt), FlatDistance(farStart, safeAt) - 0.8f * 5.0f * far.nav->speed)
        << "walked towards the safe point";
    EXPECT_LT(FlatDistance(far.root->transform().Position(), farAtRelease), 0.3f)
        << "released, it goes back to standing watch";

    double nearArrived = LogOf(near).First(true, "SafeZone");
    ASSERT_GT(nearArrived, 0.0);
    EXPECT_LT(nearArrived - LogOf(near).First(true, "DangerZone"), 5.0);
    EXPECT_NEAR(nearReleased, nearArrived, 1e-6) << "released on the step it reached the safe point";
    EXPECT_EQ(far.damage->hitPoints + near.damage->hitPoints, 200.0f) << "no harm inside";
}

TEST_F(AreaDetectionTest, AnEnemyPushedOutIsHurtAndSentBackUntilInsideAgain)
{
    Build("Battle Royale Mode");
    EnemyRig enemy = Enemy({4.0f, 0.0f, 0.0f});
    enemy.nav->speed = 1.5f;
    // Past the release that its first touch of the zone called for, so that only the push out counts.
    Advance(AreaDetection::kReleaseDelay + 1.0);
    ASSERT_FALSE(enemy.agent->target) << "walked to the safe point and was released";
    auto* area = enemy.part->GetComponent<AreaDetection>();

    ASSERT_TRUE(enemy.nav->Warp({14.0f, 0.0f, 0.0f}));
    ASSERT_TRUE(AdvanceUntil([&] { return LogOf(enemy).First(false, "DangerZone") > 0.0; }, 0.1));
    double out = LogOf(enemy).First(false, "DangerZone");
    EXPECT_FALSE(area->inDangerZone);
    EXPECT_TRUE(SentToSafePoint(enemy)) << "sent again as it left";

    std::vector<Hit> hits{{out, 100.0f - enemy.damage->hitPoints}};
    Watch(
        10.0, [&] { return enemy.damage->hitPoints; }, hits);
    // 3.75 m back to the zone's edge at 1.5 m/s.
    double back = LogOf(enemy).First(true, "DangerZone", out);
    ASSERT_GT(back, out);
    EXPECT_GT(back - out, 2.0);
    EXPECT_LT(back - out, 3.0);
    ExpectHits(hits, out, 3);
    EXPECT_EQ(enemy.damage->hitPoints, 85.0f);
    EXPECT_TRUE(area->inDangerZone);
    EXPECT_FALSE(enemy.agent->target) << "released once back";
}

TEST_F(AreaDetectionTest, InTheCampaignNoUnitIsHurtOrSentAnywhere)
{
    Build(nullptr);
    FirstPersonPlayer& player = PlayerUnit({5.0f, 1.0f, 0.0f});
    player.gameObject().AddComponent<AreaDetection>();
    EnemyRig enemy = Enemy({20.0f, 0.0f, 0.0f}, "Outsider");
    Step();
    EXPECT_EQ(player.GetComponent<AreaDetection>(), nullptr) << "removed itself";
    EXPECT_EQ(enemy.part->GetComponent<AreaDetection>(), nullptr);

    player.transform().SetPosition({30.0f, 1.0f, 0.0f});
    ASSERT_TRUE(enemy.nav->Warp({5.0f, 0.0f, 0.0f}));
    Advance(1.0);
    ASSERT_TRUE(enemy.nav->Warp({20.0f, 0.0f, 0.0f}));
    Advance(3.0);
    EXPECT_GT(LogOf(enemy).First(false, "DangerZone"), 0.0) << "it did go in and out of the zone";
    EXPECT_EQ(player.hitPoints, 100.0f);
    EXPECT_EQ(enemy.damage->hitPoints, 100.0f);
    EXPECT_FALSE(enemy.agent->target);
    EXPECT_FALSE(enemy.agent->orderedMove);
    EXPECT_LT(FlatDistance(enemy.root->transform().Position(), {20.0f, 0.0f, 0.0f}), 0.01f) << "stands where it is";
}

TEST_F(AreaDetectionTest, WithoutAManagerNoOneIsSentButLeavingStillHurts)
{
    Build("Battle Royale Mode", false);
    EnemyRig enemy = Enemy({5.0f, 0.0f, 0.0f});
    Step(3);
    ASSERT_TRUE(enemy.nav->Warp({20.0f, 0.0f, 0.0f}));
    Advance(1.5);
    EXPECT_FALSE(enemy.agent->target);
    EXPECT_FALSE(enemy.agent->orderedMove);
    EXPECT_EQ(enemy.damage->hitPoints, 90.0f) << "5 as it left, 5 a second later";
}

} // namespace
} // namespace dz
