#pragma once

#include "platform/math/Random.hpp"

#include <cstddef>
#include <cstdint>
#include <glm/vec3.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace dz {
class World;
class GameObject;
class EnemyDamage;
class EnemySpawnerForBattleRoyale;
class LootBoxController;
class ObjectiveTrigger;
class Pickup;
} // namespace dz

namespace dz::app {

// Plays a level as a player would, through the player's own inputs (buttons and axes), seeded. In the battle
// royale it jumps when the jump is offered, opens the parachute once the ground is near, steers toward the safe point,
// and on the ground picks up what lies near, opens the supply drone's loot box through its rewarded video and
// keeps inside the zone. In the campaign it walks to the objective shown and takes it up once no enemy is near.
// In both it shoots the nearest enemy it can see while it has rounds. It need not win; it makes a match run its
// course.
class Autoplay {
  public:
    // takesOver: the player plays on from wherever another left the game (an input script, an explorer's walk):
    // it closes the match's views left open and leaves every match through its end panel, as it does a match it
    // started from the menu itself.
    explicit Autoplay(std::uint64_t seed, bool takesOver = false);

    void BeforeFrame(World& world);

  private:
    // From the main menu: the level list's battle royale; at a match's end panel, back to the menu. Both
    // return whether they took the frame.
    bool Menu(World& world);
    bool EndPanel(World& world);
    // A battle royale started from the menu with every enemy spawned and down: the game-over key, a few
    // seconds on, so that the panel leads back to the menu.
    void LeaveACleanedOutMatch(World& world);
    // A match after the first starts from scratch, save the random stream.
    void NewMatch();
    void Air(World& world, GameObject& skydiver);
    void Ground(World& world, GameObject& player);
    void Steer(World& world, float horizontal, float vertical);
    void Look(World& world, float x, float y);
    bool Click(World& world, std::string_view button);
    // A view left open over the match (pause, its options, save or load): the way back out, a press a frame.
    bool CloseViews(World& world);
    // Works the loot-box panels that are up; true while the player should stay at the box.
    bool LootBoxPanels(World& world);
    // The nearest closed loot box not given up on, or null.
    LootBoxController* LootBoxGoal(World& world, const glm::vec3& at);
    bool GivenUp(const LootBoxController& box) const;
    bool EnemyNear(World& world, const glm::vec3& at);
    // The campaign objective shown and not yet done; the match shows them one at a time.
    const ObjectiveTrigger* CurrentObjective(World& world);

    // The player looks at the same lists and names several times a frame, and most frames change none of
    // them: an answer of the World is kept until its scene changes (World::SceneVersion).
    template <class T> struct Kept {
        std::uint64_t version = ~std::uint64_t{0};
        std::vector<T*> all;
    };
    template <class T> static const std::vector<T*>& All(World& world, Kept<T>& kept);
    GameObject* Find(World& world, std::string_view name, bool includeInactive = false);
    struct Named {
        std::string name;
        bool includeInactive = false;
        std::uint64_t version = 0;
        GameObject* found = nullptr;
    };
    Kept<EnemyDamage> enemies_;
    // Enemies within sight range this frame, kept to spare an allocation a frame.
    struct InSight {
        float distance;
        std::size_t index;
        glm::vec3 chest;
    };
    std::vector<InSight> inSight_;
    Kept<ObjectiveTrigger> objectives_;
    Kept<LootBoxController> boxes_;
    Kept<Pickup> pickups_;
    Kept<EnemySpawnerForBattleRoyale> spawners_;
    std::vector<Named> named_;

    Random random_;
    bool takesOver_ = false;
    // The height above the ground at which the parachute is opened, drawn per match: low enough to leave some
    // free fall from every drop point, high enough for the canopy to slow the fall at every supported rate.
    static constexpr float kLowestOpening = 60.0f;
    static constexpr float kHighestOpening = 110.0f;
    float parachuteHeight_;
    double jumpedAt_ = -1.0;
    bool parachuteOpened_ = false;
    bool descentSet_ = false;
    bool aimForHead_ = false;
    double nextAimChoice_ = 0.0;
    float lastHorizontal_ = 0.0f;
    float lastVertical_ = 0.0f;
    float lastLookX_ = 0.0f;
    float lastLookY_ = 0.0f;
    // A walk that makes no headway (a wall across the way) turns aside for a while: when the headway is next
    // checked, the distance then, and until when and to which side the walk turns.
    double headwayCheckAt_ = -1.0;
    float headwayDistance_ = 0.0f;
    double detourUntil_ = -1.0;
    float detourSide_ = 1.0f;
    // The loot box at hand: asked for its video at this unscaled time (-1 not yet).
    double videoAskedAt_ = -1.0;
    // Boxes that had no video to offer, or whose video gave no reward: not tried again.
    std::vector<std::uint64_t> givenUpBoxes_;
    // The scene seen last frame, when the current one was first seen (unscaled) and whether a match was
    // started from the menu, so that its end panel leads back there.
    std::string scene_;
    double sceneSince_ = 0.0;
    bool fromMenu_ = false;
    double panelSince_ = -1.0;
    // Since when (unscaled) the match has had no enemy left to come or to fight (-1 not so), and whether the
    // game-over key has been pressed for it.
    static constexpr double kClearedLookAround = 5.0;
    double clearedSince_ = -1.0;
    bool endKeyPressed_ = false;
};

} // namespace dz::app
