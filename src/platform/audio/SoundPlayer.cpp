/*
 * Keeps one sound player registered with the World's AudioSystem and plays sounds through it by
 * name. FindOrCreate and Awake both reach BecomeLive, which registers the player and keeps its
 * object across scene loads. AddSound pairs each name with an audio source on that object, and
 * Play looks the pair up and starts the source.
 */
#include "platform/audio/SoundPlayer.hpp"

#include "platform/audio/AudioSystem.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"

#include <utility>

namespace dz {

SoundPlayer* SoundPlayer::Instance(World& world)
{
    return AudioSystem::Of(world).LiveSoundPlayer();
}

SoundPlayer& SoundPlayer::FindOrCreate(World& world, const Prefab& templatePrefab)
{
    if (SoundPlayer* live = Instance(world)) {
        return *live;
    }
    GameObject* root = nullptr;
    if (templatePrefab) {
        root = &world.Instantiate(templatePrefab);
    } else {
        world.GetLog().Error("Sound player template is empty");
        root = &world.CreateGameObject("SoundPlayer");
    }
    SoundPlayer* player = root->GetComponentInChildren<SoundPlayer>(true);
    if (player == nullptr) {
        world.GetLog().Error("Sound player template " + root->Name() + " has no SoundPlayer");
        player = &root->AddComponent<SoundPlayer>();
    }
    // Registered now, not when it wakes: a second controller waking in the same frame must find this one.
    player->BecomeLive();
    return *player;
}

void SoundPlayer::Awake()
{
    // Three cases: no live player, so this one takes the place; another one, so this whole object
    // is destroyed; or this one already, registered by FindOrCreate, and nothing is left to do.
    SoundPlayer* live = Instance(GetWorld());
    if (live == nullptr) {
        BecomeLive();
    } else if (live != this) {
        GetWorld().Destroy(gameObject());
    }
}

void SoundPlayer::BecomeLive()
{
    AudioSystem::Of(GetWorld()).SetLiveSoundPlayer(this);
    GetWorld().DontDestroyOnLoad(gameObject());
}

void SoundPlayer::AddSound(std::string name, float volume)
{
    // Checked before the component is added, so a duplicate leaves no unused audio source on the
    // object.
    if (FindSound(name) != nullptr) {
        GetLog().Warning("Sound player: sound \"" + name + "\" added twice; kept the first");
        return;
    }
    AudioSource& source = gameObject().AddComponent<AudioSource>();
    source.clip = name;
    source.volume = volume;
    // The name is moved last, after the clip has taken its copy.
    sounds_.push_back(Sound{std::move(name), volume, Ref<AudioSource>(source)});
}

SoundPlayer::Sound* SoundPlayer::FindSound(std::string_view name)
{
    for (Sound& s : sounds_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

void SoundPlayer::Play(std::string_view name)
{
    Sound* sound = FindSound(name);
    if (sound == nullptr) {
        GetLog().Warning("Sound: " + std::string(name) + " not found!");
        return;
    }
    AudioSource* source = sound->source.Get();
    if (source == nullptr) {
        GetLog().Warning("Sound: " + sound->name + " has no audio source");
        return;
    }
    // Set again at every play, so a level changed through Sounds() is heard from the next play on,
    // while one set directly on the source is overwritten.
    source->volume = sound->volume;
    source->Play();
}

} // namespace dz
