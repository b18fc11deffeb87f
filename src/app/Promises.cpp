/*
 * Checks a running World after each frame and keeps the first promise found broken. AfterFrame
 * runs the checks in a fixed order, and they report through Break, which ignores dropped promises
 * and anything after the first break. Liveness must run before Match, because it refreshes the ui_
 * reference that Match reads; otherwise Match would judge a new scene by the old controller. The
 * button check builds a UI view of the current screen and hands it to CheckShownButtons, which
 * needs no PromiseWatch and can be called alone.
 */
#include "app/Promises.hpp"

#include "hud/UIController.hpp"
#include "match/GameFinishStats.hpp"
#include "match/StatusBar.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Joystick.hpp"
#include "platform/input/PointerEvents.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/render/UiTap.hpp"
#include "platform/render/UiView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/Levels.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <sstream>

namespace dz::app {

namespace {

constexpr std::string_view kMainMenuScene = scenes::kMainMenu;
constexpr std::string_view kBriefingView = names::levels::kObjectiveView;

// The walk starts at the object itself and goes up to the root, so a faded group at any level
// hides it. A disabled group is passed over, whatever its alpha.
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

// Goes by the presence of a component, not its state: a disabled Button still makes its object
// pressable here, so it does not pass for a backdrop.
bool Pressable(const GameObject& object)
{
    return object.GetComponent<Button>() != nullptr || object.GetComponent<Slider>() != nullptr ||
           object.GetComponent<Joystick>() != nullptr || object.GetComponent<PointerEvents>() != nullptr;
}

bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const glm::quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The first object below (and with) object whose transform holds something that is no number.
const GameObject* NotFinite(const GameObject& object)
{
    // Local values are enough, since the parent is looked at before its children: a bad parent is
    // named itself, not the children whose world position it spoils.
    const Transform& t = object.transform();
    if (!Finite(t.LocalPosition()) || !Finite(t.LocalRotation()) || !Finite(t.LocalScale())) {
        return &object;
    }
    for (const GameObject* child : object.Children()) {
        if (const GameObject* bad = NotFinite(*child)) {
            return bad;
        }
    }
    return nullptr;
}

std::string Scale(float scale)
{
    // A stream's default format keeps six significant digits, so the paused rate reads 0.0001 and
    // the normal one 1.
    std::ostringstream text;
    text << scale;
    return text.str();
}

} // namespace

const std::vector<std::string_view>& PromiseNames()
{
    static const std::vector<std::string_view> kNames = {kNoException, kNoUnexpectedError, kFiniteTransforms, kLiveness,
                                                         kHudShown,    kClockRate,         kButtonsTappable};
    return kNames;
}

bool DesignedErrorLine(std::string_view text)
{
    // Texts with a variable part are matched anywhere or at the start, the fixed ones as a whole
    // line. Rewording one of these messages where it is logged, but not here, turns it into a
    // broken promise.
    auto has = [&](std::string_view part) { return text.find(part) != std::string_view::npos; };
    return has("failed to load an ad with error : ") || has(" failed to open full screen content with error : ") ||
           text == "App open ad is not ready yet." || text.starts_with("Error showing Ad Unit ") ||
           text == "The consent information could not be updated." || text == "The consent form could not be shown." ||
           text == "Enemy Type is patrolling so you should assign Waypoints group.";
}

ShownButtons CheckShownButtons(World& world, const UiView& view)
{
    ShownButtons result;
    std::vector<Button*> buttons;
    world.FindObjectsOfType(buttons);
    for (Button* button : buttons) {
        GameObject& o = button->gameObject();
        if (!button->Enabled() || !button->IsInteractable() || UnderFadedGroup(o)) {
            continue;
        }
        result.shown.push_back(o.Name());
        glm::vec2 at(0.0f);
        // An empty answer means a finger can press the button. Otherwise the code below decides
        // whether a backdrop excuses it.
        std::string why = WhyNotTappable(view, o, at);
        if (why.empty()) {
            continue;
        }
        const UiElement* element = view.ElementOf(o);
        glm::vec2 middle(0.0f);
        // Only a button that is drawn, takes the pointer and has a visible centre can be excused
        // by a cover. For the others top stays null and the button counts as unpressable.
        bool reachable = element != nullptr && element->pointerTarget && view.VisibleCentre(*element, middle);
        const UiTarget* top = reachable ? view.HitTest(middle) : nullptr;
        GameObject* cover = top != nullptr ? top->object.Get() : nullptr;
        // The hit test answers the target drawn last under the point, so a cover found there is drawn later.
        if (cover != nullptr && cover != &o && !Pressable(*cover)) {
            continue;
        }
        result.unpressable.push_back(why);
    }
    return result;
}

PromiseWatch::PromiseWatch(std::vector<std::string> dropped, double livenessSeconds)
    : dropped_(std::move(dropped)), livenessSeconds_(livenessSeconds)
{
}

bool PromiseWatch::Checks(std::string_view promise) const
{
    return std::find(dropped_.begin(), dropped_.end(), promise) == dropped_.end();
}

void PromiseWatch::Break(World& world, std::string_view promise, std::string detail)
{
    // The first break stands. Later ones are often consequences of it and would hide the frame and
    // time where things went wrong.
    if (broken_ || !Checks(promise)) {
        return;
    }
    broken_ = BrokenPromise{std::string(promise), std::move(detail), world.Clock().FrameCount(),
                            world.Clock().UnscaledTime()};
}

void PromiseWatch::Threw(World& world, const std::string& what)
{
    Break(world, kNoException, what);
}

void PromiseWatch::TakeOver(World& world)
{
    // Only the first call counts, so a repeated take-over does not push the liveness limit back.
    // The time is unscaled because an open view slows the game clock almost to a stop.
    if (takenOverAt_ < 0.0) {
        takenOverAt_ = world.Clock().UnscaledTime();
    }
}

void PromiseWatch::AfterFrame(World& world)
{
    if (broken_) {
        return;
    }
    Errors(world);
    Transforms(world);
    Liveness(world);
    Match(world);
    Buttons(world);
}

void PromiseWatch::Errors(World& world)
{
    const auto& lines = world.GetLog().Lines();
    // Written() counts lines since the log began, so the difference to the mark is what this frame
    // added, even if the log no longer keeps older lines. With 1000 written, a mark of 990 and 200
    // lines kept, 10 are unseen and the scan starts at index 190. If more were added than are
    // kept, it starts at 0.
    std::uint64_t unseen = world.GetLog().Written() - logMark_;
    logMark_ = world.GetLog().Written();
    std::size_t from = unseen >= lines.size() ? 0 : lines.size() - static_cast<std::size_t>(unseen);
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].level == LogLevel::Error && !DesignedErrorLine(lines[i].text)) {
            Break(world, kNoUnexpectedError, "error line \"" + lines[i].text + "\"");
            return;
        }
    }
}

void PromiseWatch::Transforms(World& world)
{
    // Asked first, although Break asks again, to spare a dropped promise the walk through the
    // whole hierarchy.
    if (!Checks(kFiniteTransforms)) {
        return;
    }
    for (const GameObject* root : world.Roots()) {
        if (const GameObject* bad = NotFinite(*root)) {
            Break(world, kFiniteTransforms, "the transform of '" + bad->Name() + "' is no number");
            return;
        }
    }
}

void PromiseWatch::Liveness(World& world)
{
    int scene = world.Scenes().ActiveSceneIndex();
    bool newScene = scene != sceneIndex_;
    // A level loaded again (its Restart) keeps its index: its views' controller is a new one.
    bool reloaded = hadUi_ && !ui_;
    if (newScene || reloaded) {
        sceneIndex_ = scene;
        ui_ = world.FindObjectOfType<UIController>(true);
        panel_ = world.FindObjectOfType<GameFinishStats>(true);
        hadUi_ = static_cast<bool>(ui_);
        // Progress is noted only when the scene changes or is reloaded, so staying in the match
        // where the player took over does not count. A scene with neither the main menu's name nor
        // a UIController does not count either.
        if (TakenOver() && (world.Scenes().ActiveSceneName() == kMainMenuScene || hadUi_)) {
            progressed_ = true;
        }
    }
    // One sign of progress settles liveness for the rest of the watch; later matches are not
    // timed.
    if (!TakenOver() || progressed_) {
        return;
    }
    if (GameFinishStats* panel = panel_.Get(); panel != nullptr && panel->IsActiveAndEnabled()) {
        progressed_ = true;
        return;
    }
    // With the default limit of 480 s and a take-over at 12 s, the promise breaks on the first
    // frame after 492 s.
    if (world.Clock().UnscaledTime() - takenOverAt_ > livenessSeconds_) {
        std::ostringstream detail;
        detail << "the autoplay player took over at " << takenOverAt_ << " s in '" << world.Scenes().ActiveSceneName()
               << "' and the game reached no match end, main menu or new match in " << livenessSeconds_ << " s";
        Break(world, kLiveness, detail.str());
    }
}

// Works by elimination: main menu, no usable match controller, open view, no living player. What
// is left is normal play, where both the HUD and a clock rate of 1 are required. Each earlier case
// returns, so the rules of one state are not applied to another.
void PromiseWatch::Match(World& world)
{
    float scale = world.Clock().TimeScale();
    if (world.Scenes().ActiveSceneName() == kMainMenuScene) {
        if (scale != 1.0f) {
            Break(world, kClockRate, "the main menu runs the game clock at " + Scale(scale));
        }
        return;
    }
    UIController* ui = ui_.Get();
    if (ui == nullptr || !ui->IsActiveAndEnabled() || ui->usingOtherPlayerKit) {
        return;
    }
    GameObject* save = ui->saveMenu.Get();
    // The save menu is tested separately, so it counts as an open view even while isOpen is false.
    bool open = ui->isOpen || (save != nullptr && save->ActiveInHierarchy());
    if (open) {
        // When the briefing object is found, no clock rate is demanded, since its trigger may
        // already have set the clock back to 1 with the view still open.
        GameObject* briefing = world.Find(kBriefingView);
        if (briefing == nullptr && scale != UIController::kPausedTimeScale) {
            Break(world, kClockRate, "a view is open and the game clock runs at " + Scale(scale));
        }
        return;
    }
    StatusBar* bar = StatusBar::instance(world).Get();
    // A player that is not null implies that bar is not null, which is why bar is used without a
    // test further down.
    FirstPersonPlayer* player = bar != nullptr ? bar->Player.Get() : nullptr;
    // The player is on the ground once the first-person set is switched on; the HUD comes with it.
    if (player == nullptr || !player->IsActiveAndEnabled() || player->IsDead()) {
        return;
    }
    const Canvas* canvas = bar->gameObject().GetComponent<Canvas>();
    // A HUD object without a Canvas is judged by its active state alone. This comes before the
    // clock test, so a missing HUD is the break kept when both are wrong.
    if (!bar->gameObject().ActiveInHierarchy() || (canvas != nullptr && !canvas->Enabled())) {
        Break(world, kHudShown,
              "no view is open, the player is alive on the ground, and the HUD '" + bar->gameObject().Name() +
                  "' is not shown");
        return;
    }
    if (scale != 1.0f) {
        Break(world, kClockRate, "no view is open in the match and the game clock runs at " + Scale(scale));
    }
}

void PromiseWatch::Buttons(World& world)
{
    // Building the view and hit testing the buttons is work done on every frame, so it is skipped
    // when the promise is dropped.
    if (!Checks(kButtonsTappable)) {
        return;
    }
    const UiScreen& screen = UiScreen::Of(world);
    UiView view = BuildUi(world, screen.width, screen.height, nullptr);
    ShownButtons buttons = CheckShownButtons(world, view);
    if (!buttons.unpressable.empty()) {
        Break(world, kButtonsTappable, "a shown button no finger can press: " + buttons.unpressable.front());
    }
}

} // namespace dz::app
