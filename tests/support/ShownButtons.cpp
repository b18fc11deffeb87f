#include "app/Promises.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/UiView.hpp"
#include "support/Finger.hpp"

#include <algorithm>

namespace dz::test {

// The program's own check (the explorer's buttons-tappable promise), so that tests and walks hold the game to
// one rule; a test may name further covers it lets stand. Its own object file: only test programs that link the
// program's library use it.
std::vector<std::string> ExpectShownButtonsTappable(World& world, const std::vector<std::string>& mustShow,
                                                    const std::vector<std::string>& modalBackdrops)
{
    const UiScreen& screen = UiScreen::Of(world);
    UiView view = BuildUi(world, screen.width, screen.height, nullptr);
    app::ShownButtons buttons = app::CheckShownButtons(world, view);
    for (const std::string& why : buttons.unpressable) {
        bool named = std::any_of(modalBackdrops.begin(), modalBackdrops.end(), [&](const std::string& cover) {
            return why.find("covered") != std::string::npos && why.find("by '" + cover + "'") != std::string::npos;
        });
        if (!named) {
            ADD_FAILURE() << "a shown button no finger can press: " << why;
        }
    }
    for (const std::string& name : mustShow) {
        EXPECT_NE(std::find(buttons.shown.begin(), buttons.shown.end(), name), buttons.shown.end())
            << name << " is not shown";
    }
    return buttons.shown;
}

} // namespace dz::test
