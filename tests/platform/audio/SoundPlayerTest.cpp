/*
 * Checks that a World has one live SoundPlayer, made from a template on demand, and that it plays
 * its named entries through the AudioSystem. FindOrCreate runs the template only when no player
 * exists, which the fixture proves by counting the template's runs. Results are read where they
 * come out: the timeline's sound events, the last volume, the log, or a sink that notes names and
 * volumes.
 */
#include "platform/audio/SoundPlayer.hpp"
#include "platform/audio/AudioSink.hpp"
#include "platform/audio/AudioSystem.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace dz {
namespace {

// Builds a fresh SoundManager object on each call, so calling it directly puts a second player in
// the World, as a scene holding its own copy would.
GameObject& SoundPlayerTemplate(World& world)
{
    GameObject& root = world.CreateGameObject("SoundManager");
    SoundPlayer& player = root.AddComponent<SoundPlayer>();
    player.AddSound("Click", 0.8f);
    player.AddSound("Hover", 0.5f);
    return root;
}

class SoundPlayerTest : public test::WorldFixture {
  protected:
    SoundPlayerTest()
    {
        world.Scenes().AddScene("Menu", nullptr);
        world.Scenes().AddScene("Level", nullptr);
    }
    int made = 0;
    // Counts each run of the template, so made staying at 1 shows that a later FindOrCreate reused
    // the player. It captures this and may be called only while the fixture lives.
    Prefab counted = [this](World& w) -> GameObject& {
        ++made;
        return SoundPlayerTemplate(w);
    };
};

TEST_F(SoundPlayerTest, IsMadeFromItsTemplateOnceAndKeptAcrossSceneLoads)
{
    EXPECT_EQ(SoundPlayer::Instance(world), nullptr);
    SoundPlayer& first = SoundPlayer::FindOrCreate(world, counted);
    SoundPlayer& again = SoundPlayer::FindOrCreate(world, counted); // a second controller in the same frame
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(SoundPlayer::Instance(world), &first);

    world.Scenes().LoadScene("Level");
    Step();
    EXPECT_EQ(SoundPlayer::Instance(world), &first);
    EXPECT_EQ(&SoundPlayer::FindOrCreate(world, counted), &first);
    EXPECT_EQ(made, 1);

    // One placed in a scene while another is live removes itself when it wakes.
    SoundPlayerTemplate(world);
    Step();
    EXPECT_EQ(SoundPlayer::Instance(world), &first);
    EXPECT_EQ(world.Find("SoundManager"), &first.gameObject());
}

TEST_F(SoundPlayerTest, PlaysNamedEntriesAtTheirVolumeAndWarnsOfUnknownNames)
{
    SoundPlayer& player = SoundPlayer::FindOrCreate(world, counted);
    Step();
    player.Play("Click");
    player.Play("Hover");
    // LastVolume reflects the most recent play, here Hover at 0.5 and not Click at 0.8.
    EXPECT_FLOAT_EQ(AudioSystem::Of(world).LastVolume(), 0.5f);
    player.Play("Explosion");
    auto sounds = Events("sound");
    // The unknown name adds no event: it ends as a log line only.
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_NE(sounds[0].find("\"name\":\"Click\""), std::string::npos) << sounds[0];
    EXPECT_NE(sounds[1].find("\"name\":\"Hover\""), std::string::npos) << sounds[1];
    EXPECT_TRUE(GetLog().Contains("Sound: Explosion not found!"));
    EXPECT_EQ(player.FindSound("Click")->source->PlayCount(), 1);

    // The settings screen sets every entry and its source to one level; later plays use it.
    for (SoundPlayer::Sound& s : player.Sounds()) {
        s.source->volume = 0.3f;
        s.volume = 0.3f;
    }
    player.Play("Click");
    // The changed level wins over the 0.8 the template gave Click.
    EXPECT_FLOAT_EQ(AudioSystem::Of(world).LastVolume(), 0.3f);
}

TEST_F(SoundPlayerTest, ABrokenTemplateStillYieldsAPlayer)
{
    // This template's object has no SoundPlayer. FindOrCreate adds one to that same object and
    // logs the lack, so callers still get a usable reference. The added player has no entries,
    // hence playing Click writes no event.
    Prefab bare = [](World& w) -> GameObject& { return w.CreateGameObject("Bare"); };
    SoundPlayer& player = SoundPlayer::FindOrCreate(world, bare);
    EXPECT_EQ(&player.gameObject(), world.Find("Bare"));
    EXPECT_TRUE(GetLog().Contains("Sound player template Bare has no SoundPlayer"));
    player.Play("Click");
    EXPECT_TRUE(Events("sound").empty());
}

TEST_F(SoundPlayerTest, ASinkHearsEverySoundAtItsVolume)
{
    SoundPlayer& player = SoundPlayer::FindOrCreate(world, counted);
    Step();
    std::vector<std::pair<std::string, float>> heard;
    // Hears what the speakers would.
    class Ears : public AudioSink {
      public:
        // Borrows the test's list, which is read after the sink has moved into the AudioSystem.
        explicit Ears(std::vector<std::pair<std::string, float>>& heard) : heard_(&heard) {}
        void Play(std::uint64_t, std::string_view name, float volume, bool, bool) override
        {
            heard_->emplace_back(name, volume);
        }
        void Stop(std::uint64_t) override {}

      private:
        std::vector<std::pair<std::string, float>>* heard_;
    };
    // Set after the player and its sources exist: a sink hears sources that were made before it.
    AudioSystem::Of(world).SetSink(std::make_unique<Ears>(heard));
    player.Play("Click");
    // Changing the entry alone is enough; its source is not touched, and the next play is heard at
    // 0.25 instead of 0.5.
    player.FindSound("Hover")->volume = 0.25f;
    player.Play("Hover");
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].first, "Click");
    EXPECT_FLOAT_EQ(heard[0].second, 0.8f);
    EXPECT_EQ(heard[1].first, "Hover");
    EXPECT_FLOAT_EQ(heard[1].second, 0.25f);
}

} // namespace
} // namespace dz
