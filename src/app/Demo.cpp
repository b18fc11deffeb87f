#include "app/Demo.hpp"

#include "app/Simulate.hpp"
#include "platform/core/World.hpp"

#include <ostream>
#include <string>

namespace dz::app {

namespace {

// Blinks its child light on and off, and slows the clock once, to show sequences and time scale at work.
class Beacon : public Component {
  public:
    void Start() override { StartSequence(&Beacon::Blink); }

  private:
    Sequence Blink()
    {
        GameObject* light = gameObject().FindChild("Light");
        // Four switches, an even number, leave the light as it began. Without the child the loop
        // is skipped and the clock slows at once. The pointer is kept across the waits, so the
        // child must live on meanwhile.
        for (int i = 0; i < 4 && light != nullptr; ++i) {
            co_await WaitSeconds(0.5f);
            light->SetActive(!light->ActiveSelf());
        }
        GetWorld().SetTimeScale(0.5f);
        GetLog().Info("Beacon slowed the clock");
    }
};

// Removes its object a while after it appears.
class Expire : public Component {
  public:
    // Longer than the dropper's interval of 1 second, so two crates overlap for half a second.
    float lifetime = 1.5f;
    void Start() override { Invoke(&Expire::Vanish, lifetime); }

  private:
    void Vanish() { GetWorld().Destroy(gameObject()); }
};

GameObject& Crate(World& world)
{
    GameObject& crate = world.CreateGameObject("Crate");
    crate.AddComponent<Expire>();
    return crate;
}

// Drops a crate at a random spot every second.
class CrateDropper : public Component {
  public:
    void Start() override { Invoke(&CrateDropper::Drop, 1.0f); }

  private:
    void Drop()
    {
        // Drawn in separate statements because C++ leaves the order of evaluating arguments open;
        // this way a seed gives the same spots.
        float x = Rand().Range(-10.0f, 10.0f);
        float z = Rand().Range(-10.0f, 10.0f);
        glm::vec3 at(x, 0.0f, z);
        GetWorld().Instantiate(Crate, at, glm::quat(1, 0, 0, 0));
        GetLog().Info("Crate dropped");
        Invoke(&CrateDropper::Drop, 1.0f);
    }
};

void BuildDemo(World& world)
{
    GameObject& beacon = world.CreateGameObject("Beacon");
    beacon.AddComponent<Beacon>();
    world.CreateGameObject("Light", &beacon);
    world.CreateGameObject("CrateDropper").AddComponent<CrateDropper>();
}

} // namespace

int RunDemo(std::ostream& out, std::ostream& err, std::uint64_t seed, double seconds, int fps)
{
    WorldOptions options;
    options.seed = seed;
    options.echoLog = false;
    World world(options);
    world.GetTimeline().ToStream(out);
    world.Scenes().AddScene("Demo", BuildDemo);
    world.Scenes().LoadScene("Demo");
    float frame = 1.0f / static_cast<float>(fps);
    auto frames = static_cast<long long>(seconds * fps);
    for (long long i = 0; i < frames && !world.QuitRequested(); ++i) {
        world.Tick(frame);
    }
    // The last line says the run is whole, as a simulation's does.
    world.GetTimeline()
        .Record("end")
        .Str("reason", world.QuitRequested() ? "game-quit" : "time")
        .Double("time", world.Clock().Time())
        .Int("frames", world.Clock().FrameCount());
    world.GetTimeline().Flush();
    out.flush();
    if (!out) {
        err << "dropzone demo: the timeline could not be written in full (disk full or output closed)\n";
        return kExitOutputFailed;
    }
    return kExitOk;
}

} // namespace dz::app
