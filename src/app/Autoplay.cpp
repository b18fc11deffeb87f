#include "app/Autoplay.hpp"

#include "hud/UIController.hpp"
#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/GameFinishStats.hpp"
#include "match/LootBoxController.hpp"
#include "match/LootBoxScreen.hpp"
#include "match/ObjectiveTrigger.hpp"
#include "platform/core/World.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/Key.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/Pickup.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/physics/LayerMask.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/RaycastHit.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Slider.hpp"
#include "shared/PrefKeys.hpp"
#include "shared/names/BattleRoyale.hpp"
#include "shared/names/Campaign.hpp"
#include "shared/names/Levels.hpp"
#include "shared/names/MainMenu.hpp"
#include "skydive/SkyDiver.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <vector>

namespace dz::app {

namespace {
namespace levels = names::levels;
namespace br = names::battle_royale;
namespace menu = names::main_menu;
constexpr float kSightRange = 70.0f;
constexpr float kAimTolerance = 2.5f;
// Layers a line of sight is blocked by: the level's ground and buildings.
constexpr LayerMask kSightBlockers = LayerMask::Of(levels::layers::kGround);
// A watch-video panel still up this long after its video was asked for had a video that gave no reward.
// The simulated networks' videos last 5 s.
constexpr double kVideoPatience = 20.0;
// A walk that gets less than kMinHeadway closer in kHeadwayPeriod turns 90 degrees aside for kDetour.
constexpr double kHeadwayPeriod = 2.0;
constexpr float kMinHeadway = 0.5f;
constexpr double kDetour = 2.5;

float WrapDegrees(float d)
{
    while (d > 180.0f) {
        d -= 360.0f;
    }
    while (d < -180.0f) {
        d += 360.0f;
    }
    return d;
}

float Yaw(const glm::vec3& v)
{
    return glm::degrees(std::atan2(v.x, v.z));
}

} // namespace

Autoplay::Autoplay(std::uint64_t seed, bool takesOver)
    : random_(seed * 7919u + 17u), takesOver_(takesOver),
      parachuteHeight_(random_.Range(kLowestOpening, kHighestOpening))
{
}

template <class T> const std::vector<T*>& Autoplay::All(World& world, Kept<T>& kept)
{
    if (kept.version != world.SceneVersion()) {
        kept.all.clear();
        world.FindObjectsOfType(kept.all);
        kept.version = world.SceneVersion();
    }
    return kept.all;
}

GameObject* Autoplay::Find(World& world, std::string_view name, bool includeInactive)
{
    for (Named& named : named_) {
        if (named.includeInactive == includeInactive && named.name == name) {
            if (named.version != world.SceneVersion()) {
                named.found = world.Find(name, includeInactive);
                named.version = world.SceneVersion();
            }
            return named.found;
        }
    }
    GameObject* found = world.Find(name, includeInactive);
    named_.push_back(Named{std::string(name), includeInactive, world.SceneVersion(), found});
    return found;
}

bool Autoplay::EnemyNear(World& world, const glm::vec3& at)
{
    const std::vector<EnemyDamage*>& enemies = All(world, enemies_);
    return std::any_of(enemies.begin(), enemies.end(), [&](const EnemyDamage* e) {
        return !e->Dead() && glm::distance(e->transform().Position(), at) < kSightRange;
    });
}

const ObjectiveTrigger* Autoplay::CurrentObjective(World& world)
{
    for (const ObjectiveTrigger* o : All(world, objectives_)) {
        if (!o->once) {
            return o;
        }
    }
    return nullptr;
}

void Autoplay::BeforeFrame(World& world)
{
    if (world.Scenes().ActiveSceneName() != scene_) {
        if (world.Scenes().ActiveSceneName() == scenes::kMainMenu && !scene_.empty()) {
            NewMatch();
        }
        scene_ = world.Scenes().ActiveSceneName();
        sceneSince_ = world.Clock().UnscaledTime();
        panelSince_ = -1.0;
    }
    if (Menu(world) || EndPanel(world) || CloseViews(world)) {
        return;
    }
    LeaveACleanedOutMatch(world);
    // In the battle royale the ground fight starts only after this player's own jump; before the helicopter
    // set wakes the first-person set is merely waiting.
    bool opening = Find(world, br::kSkyDiver, true) != nullptr && jumpedAt_ < 0.0;
    GameObject* player = Find(world, levels::kPlayer);
    if (!opening && player != nullptr && player->GetComponent<FirstPersonPlayer>() != nullptr) {
        Ground(world, *player);
        return;
    }
    if (GameObject* skydiver = Find(world, br::kSkyDiver)) {
        Air(world, *skydiver);
    }
}

bool Autoplay::Menu(World& world)
{
    if (scene_ != scenes::kMainMenu) {
        return false;
    }
    // A moment to look at the menu, as a player would; then the first start's rate prompt is declined, the
    // level list opened and its battle royale (entry 1) started.
    double shown = world.Clock().UnscaledTime() - sceneSince_;
    if (shown < 1.0) {
        return true;
    }
    if (Find(world, menu::kPopUp) != nullptr) {
        Click(world, menu::kDenyButton);
    } else if (Find(world, menu::kFirstLevelEntry) != nullptr) {
        if (Click(world, menu::kFirstLevelEntry)) {
            fromMenu_ = true;
            // Once: the fade into the loading screen takes a second.
            sceneSince_ = world.Clock().UnscaledTime() + 1e9;
        }
    } else {
        Click(world, menu::kNewGame);
    }
    return true;
}

bool Autoplay::EndPanel(World& world)
{
    GameObject* back = fromMenu_ || takesOver_ ? Find(world, levels::kMainMenuButton) : nullptr;
    if (back == nullptr || back->GetComponent<Button>() == nullptr) {
        return false;
    }
    double now = world.Clock().UnscaledTime();
    if (panelSince_ < 0.0) {
        panelSince_ = now;
    }
    // The panel's figures are read first; then back to the menu for the next match.
    if (now - panelSince_ >= 3.0) {
        Click(world, levels::kMainMenuButton);
    }
    return true;
}

void Autoplay::LeaveACleanedOutMatch(World& world)
{
    if (endKeyPressed_) {
        return;
    }
    // A battle royale has no victory of its own: once every spawn point has had its enemy and none is left,
    // nothing more happens there, so the player ends the match with the game-over key and reads the panel.
    const std::vector<EnemySpawnerForBattleRoyale*>& spawners = All(world, spawners_);
    EnemySpawnerForBattleRoyale* spawner = spawners.empty() ? nullptr : spawners.front();
    bool cleared =
        spawner != nullptr && !spawner->points.empty() && spawner->count >= static_cast<int>(spawner->points.size());
    if (cleared) {
        const std::vector<EnemyDamage*>& enemies = All(world, enemies_);
        cleared = std::none_of(enemies.begin(), enemies.end(), [](const EnemyDamage* e) { return !e->Dead(); });
    }
    double now = world.Clock().UnscaledTime();
    if (!cleared) {
        clearedSince_ = -1.0;
        return;
    }
    if (clearedSince_ < 0.0) {
        clearedSince_ = now;
    }
    if (now - clearedSince_ >= kClearedLookAround) {
        Input::Of(world).PressKey(Key::End);
        endKeyPressed_ = true;
    }
}

void Autoplay::NewMatch()
{
    parachuteHeight_ = random_.Range(kLowestOpening, kHighestOpening);
    jumpedAt_ = -1.0;
    parachuteOpened_ = false;
    descentSet_ = false;
    aimForHead_ = false;
    nextAimChoice_ = 0.0;
    lastHorizontal_ = lastVertical_ = lastLookX_ = lastLookY_ = 0.0f;
    headwayCheckAt_ = -1.0;
    headwayDistance_ = 0.0f;
    detourUntil_ = -1.0;
    detourSide_ = 1.0f;
    videoAskedAt_ = -1.0;
    givenUpBoxes_.clear();
    fromMenu_ = false;
    clearedSince_ = -1.0;
    endKeyPressed_ = false;
}

bool Autoplay::Click(World& world, std::string_view name)
{
    GameObject* object = Find(world, name);
    Button* button = object != nullptr ? object->GetComponent<Button>() : nullptr;
    return button != nullptr && button->IsInteractable() && button->Click();
}

bool Autoplay::CloseViews(World& world)
{
    if (!takesOver_) {
        return false;
    }
    // Innermost first: the save slots and the load list lead back to the pause menu, which resumes the match.
    for (std::string_view back : {levels::kHideMenus, levels::kCloseLoadGame, levels::kClosePauseMenu}) {
        if (Click(world, back)) {
            return true;
        }
    }
    // An end panel closed again with the game-over key leaves a match that is over (or was ended) on screen:
    // the key brings the panel back, and the panel leads on.
    GameFinishStats* panel = world.FindObjectOfType<GameFinishStats>(true);
    UIController* ui = world.FindObjectOfType<UIController>();
    if (panel != nullptr && panel->LastOutcome() != GameFinishStats::Outcome::None && !panel->IsActiveAndEnabled() &&
        ui != nullptr && !ui->isOpen) {
        Input::Of(world).PressKey(Key::End);
        return true;
    }
    return false;
}

bool Autoplay::LootBoxPanels(World& world)
{
    double now = world.Clock().UnscaledTime();
    // The box the player stands at, as the screen has it.
    LootBoxController* box = nullptr;
    if (GameObject* screenObject = Find(world, br::kLootBoxScreen)) {
        if (auto* screen = screenObject->GetComponent<LootBoxScreen>()) {
            box = screen->currentLootBox.Get();
        }
    }
    auto giveUp = [&] {
        if (box != nullptr) {
            givenUpBoxes_.push_back(box->gameObject().Id());
        }
        videoAskedAt_ = -1.0;
    };
    if (Find(world, br::kCollectRewardPanel) != nullptr) {
        Click(world, br::kCollectRewardButton);
        videoAskedAt_ = -1.0;
        return true;
    }
    if (Find(world, br::kNoVideoPanel) != nullptr) {
        giveUp();
        Click(world, br::kOkButton);
        return true;
    }
    if (Find(world, br::kWatchVideoPanel) != nullptr) {
        if (videoAskedAt_ < 0.0) {
            if (Click(world, br::kWatchVideoButton)) {
                videoAskedAt_ = now;
            }
        } else if (now - videoAskedAt_ > kVideoPatience) {
            giveUp();
            Click(world, br::kCancelButton);
        }
        return true;
    }
    if (box == nullptr || Find(world, br::kOpenBoxButton) == nullptr || GivenUp(*box)) {
        return false;
    }
    Click(world, br::kOpenBoxButton);
    return true;
}

bool Autoplay::GivenUp(const LootBoxController& box) const
{
    return std::find(givenUpBoxes_.begin(), givenUpBoxes_.end(), box.gameObject().Id()) != givenUpBoxes_.end();
}

LootBoxController* Autoplay::LootBoxGoal(World& world, const glm::vec3& at)
{
    const std::vector<LootBoxController*>& boxes = All(world, boxes_);
    LootBoxController* best = nullptr;
    float nearest = std::numeric_limits<float>::max();
    for (LootBoxController* box : boxes) {
        if (box->isOpened || GivenUp(*box)) {
            continue;
        }
        float d = glm::distance(box->transform().Position(), at);
        if (d < nearest) {
            nearest = d;
            best = box;
        }
    }
    return best;
}

void Autoplay::Steer(World& world, float horizontal, float vertical)
{
    // Inputs go to the timeline, so only changes are made.
    horizontal = std::round(horizontal * 20.0f) / 20.0f;
    vertical = std::round(vertical * 20.0f) / 20.0f;
    Input& input = Input::Of(world);
    if (horizontal != lastHorizontal_) {
        input.SetAxis(levels::kHorizontalAxis, horizontal);
        lastHorizontal_ = horizontal;
    }
    if (vertical != lastVertical_) {
        input.SetAxis(levels::kVerticalAxis, vertical);
        lastVertical_ = vertical;
    }
}

void Autoplay::Look(World& world, float x, float y)
{
    // Aiming needs finer steps than walking; still only changes reach the timeline.
    x = std::round(x * 200.0f) / 200.0f;
    y = std::round(y * 200.0f) / 200.0f;
    Input& input = Input::Of(world);
    if (x != lastLookX_) {
        input.SetAxis(levels::kLookXAxis, x);
        lastLookX_ = x;
    }
    if (y != lastLookY_) {
        input.SetAxis(levels::kLookYAxis, y);
        lastLookY_ = y;
    }
}

void Autoplay::Air(World& world, GameObject& skydiver)
{
    double now = world.Clock().UnscaledTime();
    if (jumpedAt_ < 0.0) {
        if (Click(world, br::kJumpButton)) {
            jumpedAt_ = now;
        }
        return;
    }
    if (!parachuteOpened_) {
        // Opened by the height left, as a player judges it, not by the time since the jump: the dive's forces
        // come once a frame, so at a high frame rate the ground is near a second or more sooner. Only in free
        // fall: a press during the jump's own steps is lost.
        auto* diver = skydiver.GetComponent<SkyDiver>();
        RaycastHit hit;
        bool low = diver != nullptr && diver->currentState == SkyDiver::States::FreeFall &&
                   Physics::Of(world).Raycast(skydiver.transform().Position(), glm::vec3(0.0f, -1.0f, 0.0f),
                                              parachuteHeight_, diver->hitLayer, hit);
        if (low && Click(world, br::kParachuteButton)) {
            parachuteOpened_ = true;
        }
        return;
    }
    // Down faster than the default drive, as players do once the canopy is open.
    if (GameObject* updown = Find(world, br::kUpDownSlider); updown != nullptr && !descentSet_) {
        if (auto* slider = updown->GetComponent<Slider>()) {
            descentSet_ = slider->Slide(4.5f) || slider->Value() == 4.5f;
        }
    }
    GameObject* safe = Find(world, br::kSafeZone, true);
    if (safe == nullptr) {
        return;
    }
    glm::vec3 to = safe->transform().Position() - skydiver.transform().Position();
    to.y = 0;
    float turn = WrapDegrees(Yaw(to) - skydiver.transform().EulerAngles().y);
    Steer(world, std::clamp(turn / 45.0f, -1.0f, 1.0f), glm::length(to) > 15.0f ? 1.0f : 0.0f);
}

void Autoplay::Ground(World& world, GameObject& playerObject)
{
    auto* player = playerObject.GetComponent<FirstPersonPlayer>();
    auto* walker = playerObject.GetComponent<Walker>();
    if (player->IsDead() || walker == nullptr) {
        Steer(world, 0, 0);
        Look(world, 0, 0);
        return;
    }
    // At a loot box the panels come first; the player stays in its volume until they are done.
    bool atBox = LootBoxPanels(world);
    glm::vec3 at = playerObject.transform().Position();
    glm::vec3 eye = at + glm::vec3(0, player->eyeHeight, 0);
    float facing = playerObject.transform().EulerAngles().y;
    double now = world.Clock().UnscaledTime();
    if (now >= nextAimChoice_) {
        aimForHead_ = random_.Range(0, 3) == 0;
        nextAimChoice_ = now + 3.0;
    }

    // The nearest enemy in plain sight, when there is a weapon with rounds to shoot it with; without, it walks on.
    Weapon* weapon = player->CurrentWeapon();
    EnemyDamage* target = nullptr;
    if (weapon != nullptr && (weapon->roundsLeft > 0 || weapon->spareAmmo > 0)) {
        // Nearest first, so that only those hidden behind something are cast to before the one seen; a tie
        // goes to the one found first.
        const std::vector<EnemyDamage*>& enemies = All(world, enemies_);
        inSight_.clear();
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            if (enemies[i]->Dead()) {
                continue;
            }
            glm::vec3 chest = enemies[i]->transform().Position() + glm::vec3(0, 1.1f, 0);
            float distance = glm::distance(chest, eye);
            if (distance < kSightRange) {
                inSight_.push_back(InSight{distance, i, chest});
            }
        }
        std::sort(inSight_.begin(), inSight_.end(), [](const InSight& a, const InSight& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
        });
        Physics& physics = Physics::Of(world);
        for (const InSight& seen : inSight_) {
            RaycastHit hit;
            if (!physics.Raycast(eye, (seen.chest - eye) / seen.distance, seen.distance, kSightBlockers, hit)) {
                target = enemies[seen.index];
                break;
            }
        }
    }
    if (target != nullptr) {
        headwayCheckAt_ = -1.0;
        glm::vec3 aimPoint = target->transform().Position() + glm::vec3(0, aimForHead_ ? 1.75f : 1.1f, 0);
        glm::vec3 to = aimPoint - eye;
        float yawError = WrapDegrees(Yaw(to) - facing);
        float wantPitch = glm::degrees(std::atan2(to.y, glm::length(glm::vec3(to.x, 0, to.z))));
        float pitchError = wantPitch - walker->pitch;
        Look(world, std::clamp(yawError / 10.0f, -1.0f, 1.0f), std::clamp(pitchError / 10.0f, -1.0f, 1.0f));
        Steer(world, 0, 0);
        // Fires once the aim is inside the target: a quarter of a metre at its distance.
        float tolerance = std::min(kAimTolerance, glm::degrees(std::atan2(0.25f, glm::length(to))));
        if (std::fabs(yawError) < tolerance && std::fabs(pitchError) < tolerance) {
            if (weapon->roundsLeft > 0) {
                Click(world, levels::kFireButton);
            } else {
                Click(world, levels::kReloadButton);
            }
        }
        return;
    }

    if (atBox) {
        headwayCheckAt_ = -1.0;
        Steer(world, 0, 0);
        Look(world, 0, std::clamp(-walker->pitch / 20.0f, -1.0f, 1.0f));
        return;
    }

    // A campaign objective the player stands in is taken up once no enemy is near: the briefing hides the
    // weapon's buttons for its 5 s. A notice is dismissed as it comes.
    if (CurrentObjective(world) != nullptr && !EnemyNear(world, at)) {
        Click(world, levels::kObjectiveButton);
    }
    Click(world, names::campaign::kDismisPopUp);

    // Otherwise walk: to a closed loot box, else to the nearest pickup, else to the objective in hand, else to the
    // safe point. A pickup or a box is walked right onto, so that its volume is entered (a box's open button stops
    // the walk at the volume's edge); the objective and the safe point are near enough from 2 units.
    glm::vec3 goal = at;
    float closeEnough = 0.3f;
    if (LootBoxController* box = LootBoxGoal(world, at)) {
        goal = box->transform().Position();
    } else {
        const std::vector<Pickup*>& pickups = All(world, pickups_);
        float best = std::numeric_limits<float>::max();
        for (Pickup* p : pickups) {
            float d = glm::distance(p->transform().Position(), at);
            if (d < best) {
                best = d;
                goal = p->transform().Position();
            }
        }
        if (pickups.empty()) {
            closeEnough = 2.0f;
            if (const ObjectiveTrigger* objective = CurrentObjective(world)) {
                goal = objective->transform().Position();
            } else if (GameObject* safe = Find(world, br::kSafeZone, true)) {
                goal = safe->transform().Position();
            }
        }
    }
    glm::vec3 to = goal - at;
    to.y = 0;
    if (glm::length(to) < closeEnough) {
        headwayCheckAt_ = -1.0;
        Steer(world, 0, 0);
        Look(world, 0, std::clamp(-walker->pitch / 20.0f, -1.0f, 1.0f));
        return;
    }
    float distance = glm::length(to);
    if (headwayCheckAt_ < 0.0 || now >= headwayCheckAt_) {
        if (headwayCheckAt_ >= 0.0 && headwayDistance_ - distance < kMinHeadway && now >= detourUntil_) {
            detourUntil_ = now + kDetour;
            detourSide_ = random_.Range(0, 2) == 0 ? -1.0f : 1.0f;
        }
        headwayCheckAt_ = now + kHeadwayPeriod;
        headwayDistance_ = distance;
    }
    float heading = Yaw(to) + (now < detourUntil_ ? 90.0f * detourSide_ : 0.0f);
    float turn = WrapDegrees(heading - facing);
    Look(world, std::clamp(turn / 20.0f, -1.0f, 1.0f), std::clamp(-walker->pitch / 20.0f, -1.0f, 1.0f));
    Steer(world, 0, std::fabs(turn) < 30.0f ? 1.0f : 0.0f);
}

} // namespace dz::app
