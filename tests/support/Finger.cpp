#include "support/Finger.hpp"

#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/render/UiTap.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/CanvasGroup.hpp"

#include <algorithm>

namespace dz::test {

namespace {

bool UnderFadedGroup(const GameObject& object)
{
    for (const GameObject* up = &object; up != nullptr; up = up->Parent()) {
        const CanvasGroup* group = up->GetComponent<CanvasGroup>();
        if (group != nullptr && group->Enabled() && group->Alpha() <= 0.0f) {
            return true;
        }
    }
    return false;
}

} // namespace

::testing::AssertionResult Tapped(World& world, std::string_view name)
{
    GameObject* object = world.Find(name);
    if (object == nullptr) {
        return ::testing::AssertionFailure() << "no active object named '" << name << "'";
    }
    return Tapped(world, *object);
}

::testing::AssertionResult Tapped(World& world, GameObject& object)
{
    std::string why;
    if (!Tap(world, object, why)) {
        return ::testing::AssertionFailure() << "tap " << object.Name() << ": " << why;
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> ExpectShownButtonsTappable(World& world, const std::vector<std::string>& mustShow,
                                                    const std::vector<std::string>& modalBackdrops)
{
    const UiScreen& screen = UiScreen::Of(world);
    UiView view = BuildUi(world, screen.width, screen.height, nullptr);
    std::vector<Button*> buttons;
    world.FindObjectsOfType(buttons);
    std::vector<std::string> shown;
    for (Button* button : buttons) {
        GameObject& o = button->gameObject();
        if (!button->Enabled() || !button->IsInteractable() || UnderFadedGroup(o)) {
            continue;
        }
        shown.push_back(o.Name());
        glm::vec2 at(0.0f);
        std::string why = WhyNotTappable(view, o, at);
        if (why.empty()) {
            continue;
        }
        // Only a button drawn where it can be reached, but under a modal backdrop, is left alone.
        const UiElement* element = view.ElementOf(o);
        glm::vec2 middle(0.0f);
        bool reachable = element != nullptr && element->pointerTarget && view.VisibleCentre(*element, middle);
        const UiTarget* top = reachable ? view.HitTest(middle) : nullptr;
        GameObject* cover = top != nullptr ? top->object.Get() : nullptr;
        bool modal = cover != nullptr && cover != &o &&
                     std::find(modalBackdrops.begin(), modalBackdrops.end(), cover->Name()) != modalBackdrops.end();
        if (!modal) {
            ADD_FAILURE() << "a shown button no finger can press: " << why;
        }
    }
    for (const std::string& name : mustShow) {
        EXPECT_NE(std::find(shown.begin(), shown.end(), name), shown.end()) << name << " is not shown";
    }
    return shown;
}

} // namespace dz::test
