/*
 * Keeps one settings object alive across scenes and seeds the stored preferences, then offers thin
 * accessors over the world's preference store. The accessors hold no copy of a value, so each call
 * reads or writes the store directly.
 */
#include "match/GameConfiguration.hpp"

#include "platform/audio/AudioSource.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace dz {

void GameConfiguration::Awake()
{
    Ref<GameConfiguration>& live = instance(GetWorld());
    // A second copy, as when its scene loads again, destroys its own object and returns before it
    // can touch any preference.
    if (GameConfiguration* other = live.Get(); other != nullptr && other != this) {
        GetWorld().Destroy(gameObject());
        return;
    }
    live = this;
    GetWorld().DontDestroyOnLoad(gameObject());

    PreferenceStore& prefs = Prefs();
    prefs.SetString(keys::kIsManualShoot, "YES");
    // This key marks that defaults were written. Once it is nonzero, later starts leave the
    // player's cash, weapon and sound choices alone.
    if (prefs.GetInt(defaultValueKey) == 0) {
        prefs.SetInt(defaultValueKey, 1);
        prefs.SetInt(selectedWeapon, 0);
        prefs.SetInt(grenadeAmo, 5);
        prefs.SetInt(gameMusicKey, 0);
        prefs.SetInt(gameSoundKey, 0);
        prefs.SetInt(gameCashKey, 300);
        prefs.SetString(selectedLastWeaponTypeKey, "SideArms");
    }
    // Outside the first-run block, so the selected level returns to 1 whenever the surviving
    // object starts.
    prefs.SetInt(selectedLevelKey, 1);
}

void GameConfiguration::SetVariableIntegerGameKeyValue(World& world, std::string_view keyName, int value)
{
    // Summed wide: a large gift on a large balance would otherwise wrap round to a negative number and be
    // stored as 0, losing the player's money.
    std::int64_t sum = static_cast<std::int64_t>(world.Prefs().GetInt(keyName)) + value;
    // A balance of 200 with a change of -300 is stored as 0, not -100; a sum past 2147483647 is
    // stored as that maximum.
    sum = std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max());
    world.Prefs().SetInt(keyName, static_cast<int>(sum));
}

int GameConfiguration::GetIntegerGameKeyValue(World& world, std::string_view keyName)
{
    return world.Prefs().GetInt(keyName);
}

void GameConfiguration::SetIntegerGameKeyValue(World& world, std::string_view keyName, int value)
{
    world.Prefs().SetInt(keyName, value);
}

float GameConfiguration::GetFloatGameKeyValue(World& world, std::string_view keyName)
{
    return world.Prefs().GetFloat(keyName);
}

void GameConfiguration::SetFloatGameKeyValue(World& world, std::string_view keyName, float value)
{
    world.Prefs().SetFloat(keyName, value);
}

std::string GameConfiguration::GetStringGameKeyValue(World& world, std::string_view keyName)
{
    // A missing key reads as the text "null", so callers must compare with that word rather than
    // test for an empty string.
    return world.Prefs().GetString(keyName, "null");
}

void GameConfiguration::SetStringGameKeyValue(World& world, std::string_view keyName, std::string_view value)
{
    world.Prefs().SetString(keyName, value);
}

void GameConfiguration::SetGameObjectActive(GameObject* object, bool value)
{
    if (object != nullptr) {
        object->SetActive(value);
    }
}

void GameConfiguration::PlayButtonSound(World& world)
{
    // Zero means sound is on, which is also the first-run default; any other value mutes the
    // click.
    if (world.Prefs().GetInt(gameSoundKey) != 0) {
        return;
    }
    // A scene without a ButtonClick object, or one lacking an audio source, simply stays silent.
    if (GameObject* click = world.Find("ButtonClick")) {
        if (auto* source = click->GetComponent<AudioSource>()) {
            source->Play();
        }
    }
}

} // namespace dz
