#include "shared/GameSounds.hpp"

#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/World.hpp"
#include "shared/names/Sounds.hpp"

namespace dz {

GameObject& SoundPlayerTemplate(World& world)
{
    GameObject& root = world.CreateGameObject("SoundPlayer");
    auto& player = root.AddComponent<SoundPlayer>();
    player.AddSound(std::string(names::sounds::kClick), 0.8f);
    player.AddSound(std::string(names::sounds::kHover), 0.5f);
    // The menu's start sound, played once each time the menu opens.
    player.AddSound(std::string(names::sounds::kMenuStart), 1.0f);
    return root;
}

} // namespace dz
