#pragma once

#include "platform/audio/AudioSource.hpp"
#include "platform/core/Component.hpp"
#include "platform/core/Prefab.hpp"
#include "platform/core/Ref.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace dz {

class World;

// The game's sound player: named sounds ("Click", "Hover", ...), each with its own audio source on the
// player's object and its own volume, played by name. One live instance per World, kept across scene loads:
// the first controller that finds none makes it from a template (FindOrCreate); a second one that wakes while
// another is live removes its own object. Owned by its object.
class SoundPlayer : public Component {
  public:
    struct Sound {
        std::string name;
        // The level the sound is played at; copied into its source at every play.
        float volume = 1.0f;
        Ref<AudioSource> source;
    };

    // The live sound player of world, or nullptr.
    static SoundPlayer* Instance(World& world);
    // The live sound player, made first from templatePrefab when there is none. A template without a sound
    // player is an error line and yields an empty player on the template's object.
    static SoundPlayer& FindOrCreate(World& world, const Prefab& templatePrefab);

    // Adds a sound with an audio source of its own; a name already present is a warning and changes nothing.
    void AddSound(std::string name, float volume = 1.0f);
    Sound* FindSound(std::string_view name);
    std::vector<Sound>& Sounds() { return sounds_; }
    const std::vector<Sound>& Sounds() const { return sounds_; }

    // An unknown name is a warning line and plays nothing.
    void Play(std::string_view name);

  protected:
    void Awake() override;

  private:
    void BecomeLive();

    std::vector<Sound> sounds_;
};

} // namespace dz
