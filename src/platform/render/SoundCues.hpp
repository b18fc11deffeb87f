#pragma once

#include "platform/core/Ref.hpp"

#include <functional>
#include <string_view>
#include <vector>

namespace dz {

class GameObject;
class Weapon;
class World;

// The sounds of what a frame shows that the game plays no sound for: a shot for each round a weapon spends,
// footsteps while the player walks, the helicopter's engine while it is there. Read from the World after each
// frame for a window's speakers; nothing of it reaches the game or its timeline. Owned by the play loop.
class SoundCues {
  public:
    static constexpr double kStepSeconds = 0.45;
    // Below this ground speed (metres a second) the player stands.
    static constexpr float kWalkSpeed = 1.0f;

    using Play = std::function<void(std::string_view name, float volume)>;
    using Loop = std::function<void(std::string_view name, bool on, float volume)>;

    void AfterFrame(World& world, float volume, const Play& play, const Loop& loop);

  private:
    struct Magazine {
        Ref<Weapon> weapon;
        int rounds = 0;
    };
    std::vector<Magazine> magazines_;
    Ref<GameObject> walker_;
    float lastX_ = 0.0f;
    float lastZ_ = 0.0f;
    double lastTime_ = 0.0;
    double nextStep_ = 0.0;
    bool engine_ = false;
};

} // namespace dz
