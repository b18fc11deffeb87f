#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace dz {

// The window's speakers through SDL2_mixer. Every named sound is made at start from a few lines of synthesis
// (no sound files): "Click", "Hover", "MenuStart", "Shot", "Explosion", "Footstep" and the looping
// "Helicopter"; a name it does not know plays a short tone. Owned by the play loop; it opens no window.
class SoundOut {
  public:
    static constexpr int kRate = 44100;

    // nullptr, with the reason in error, when no audio device can be opened; the game then plays silent.
    static std::unique_ptr<SoundOut> Open(std::string& error);
    ~SoundOut();
    SoundOut(const SoundOut&) = delete;
    SoundOut& operator=(const SoundOut&) = delete;

    // Plays name once at volume (0 to 1; outside that, held to it).
    void Play(std::string_view name, float volume);
    // Starts or stops a looping sound.
    void Loop(std::string_view name, bool on, float volume);
    // How many sounds it has made, and how many plays it has started.
    int Sounds() const;
    int Started() const { return started_; }

  private:
    struct Mixer;
    explicit SoundOut(std::unique_ptr<Mixer> mixer);

    std::unique_ptr<Mixer> mixer_;
    int started_ = 0;
};

} // namespace dz
