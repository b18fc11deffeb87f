#include "shared/GameSounds.hpp"

#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/World.hpp"

namespace dz {

GameObject& SoundPlayerTemplate(World& world)
{
    GameObject& root = world.CreateGameObject("SoundPlayer");
    auto& player = root.AddComponent<SoundPlayer>();
    player.AddSound("Click", 0.8f);
    player.AddSound("Hover", 0.5f);
    // The menu's start sound, played once each time the menu opens.
    player.AddSound("MenuStart", 1.0f);
    return root;
}

} // namespace dz
