#include "match/LootBoxScreen.hpp"

namespace dz {

void LootBoxScreen::InitWatchVideoPanel(bool val, std::function<void()> /*video*/) { watchVideoOffered = val; }
void LootBoxScreen::InitNoVideoPanel(bool val) { noVideoShown = val; }
void LootBoxScreen::VideoCompleted() { ++videosCompleted; }

} // namespace dz
