/*
 * Builds the text of one load row from the progress saved for its slot.
 */
#include "platform/kit/LoadSlot.hpp"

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
    std::string key = "savePercent_" + std::to_string(slotID);
    // The key's presence decides, not its value, so a slot saved with no progress is not mistaken
    // for an empty one.
    if (!Prefs().HasKey(key)) {
        text->SetText(head + "empty");
        return;
    }
    float percent = SaveGameSystem::Of(GetWorld()).SlotPercent(slotID);
    // Rounded to the nearest whole number: 41.6 shows as 42%.
    text->SetText(head + std::to_string(static_cast<int>(std::lround(percent))) + "%");
}

} // namespace dz
