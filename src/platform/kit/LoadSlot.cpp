/*
 * Shows a save slot's progress on its label and starts loading it through the preferences. Loading
 * leaves the slot number and the active scene's name under the handoff's keys, then switches to
 * the loading scene, which reads them.
 */
#include "platform/kit/LoadSlot.hpp"

#include "platform/core/World.hpp"
#include "platform/kit/SaveGameSystem.hpp"
#include "platform/prefs/PreferenceStore.hpp"
#include "platform/ui/Text.hpp"

#include <cmath>
#include <string>

namespace dz {

void LoadSlot::Init()
{
    Text* text = label.Get();
    if (text == nullptr) {
        return;
    }
    std::string head = "Slot " + std::to_string(slotID) + ": ";
    if (!Saved()) {
        text->SetText(head + "empty");
        return;
    }
    float percent = SaveGameSystem::Of(GetWorld()).SlotPercent(slotID);
    // Rounded to the nearest whole percent, so 41.6 shows as "42%".
    text->SetText(head + std::to_string(static_cast<int>(std::lround(percent))) + "%");
}

bool LoadSlot::Saved() const
{
    // The key's presence decides, not its value: a slot stored at 0 percent still counts as saved.
    return Prefs().HasKey("savePercent_" + std::to_string(slotID));
}

void LoadSlot::Load()
{
    if (!Saved()) {
        return;
    }
    World& world = GetWorld();
    if (handoff.sceneToLoadKey.empty() || handoff.slotLoadedKey.empty()) {
        GetLog().Error("Load slot: the game set no loading keys (scene key, slot key); nothing is loaded");
        return;
    }
    // Checked before any key is written, so a refused load leaves no stale request in the
    // preferences.
    if (world.Scenes().IndexOf(loadingScene) < 0) {
        GetLog().Error("Load slot: no loading scene named '" + loadingScene + "'");
        return;
    }
    PreferenceStore& prefs = Prefs();
    prefs.SetInt(handoff.slotLoadedKey, slotID);
    prefs.SetString(handoff.sceneToLoadKey, world.Scenes().ActiveSceneName());
    // The load view is open over a slowed clock; the level it reloads starts at normal speed.
    world.SetTimeScale(1.0f);
    world.Scenes().LoadScene(loadingScene);
}

} // namespace dz
