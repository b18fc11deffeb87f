#pragma once

#include "content/BuildList.hpp"
#include "platform/core/World.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Text.hpp"
#include "shared/PrefKeys.hpp"
#include "support/Finger.hpp"
#include "support/WorldFixture.hpp"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace dz::test {

// One of the real levels, loaded straight from the build list with its game mode stored, stopped on its first
// frame. For tests of the game's parts as the levels wire them. Header-only: only the game's test programs,
// which link the levels, include it.
class LevelFixture : public WorldFixture {
  protected:
    void Load(std::string_view gameMode, std::string_view scene)
    {
        content::RegisterScenes(world);
        world.Prefs().SetString(keys::kGameMode, gameMode);
        world.Scenes().LoadScene(scene);
        Step();
        Step();
    }
    void LoadCampaign() { Load(keys::kCampaignMode, scenes::kCampaign); }

    GameObject& Object(std::string_view name)
    {
        GameObject* o = world.Find(name, true);
        EXPECT_NE(o, nullptr) << name;
        return *o;
    }
    bool Active(std::string_view name) { return Object(name).ActiveInHierarchy(); }
    std::string TextOf(std::string_view name) { return Object(name).GetComponent<Text>()->GetText(); }
    void Click(std::string_view name)
    {
        Button* button = Object(name).GetComponent<Button>();
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->Click()) << name << " did not click";
    }
    // Presses the element as a finger would: where the window draws it, through the window's hit test. Fails when
    // the element is not drawn as a pointer target or something else covers its centre.
    // Presses as a finger would, where the window draws the element.
    void Tap(std::string_view name) { ASSERT_TRUE(Tapped(world, name)); }
    float TimeScale() { return world.Clock().TimeScale(); }
    // Animator states played since the timeline was last cleared, in order.
    std::vector<std::string> States()
    {
        std::vector<std::string> states;
        for (const std::string& line : Events("anim")) {
            std::size_t at = line.find(R"("state":")");
            states.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
        }
        return states;
    }
};

} // namespace dz::test
