/*
 * Builds the battle royale's supply drone, its loot boxes and the screen that goes with them.
 * LootBoxKinds is the table of box kinds with their default gifts. AddLootBoxTunables publishes
 * the gift limits as tunable rows, and LootBoxTemplate looks the same keys up in the world's
 * LevelSettings whenever a box is made, so both sides depend on LimitKey and LimitsOf agreeing.
 * BuildDrone turns the whole table into prefabs for its controller, while BuildLootBoxScreen does
 * not use the table and only wires widgets to a LootBoxScreen.
 */
#include "content/LootBoxParts.hpp"

#include "content/Layers.hpp"
#include "content/LevelParts.hpp"
#include "content/Pictures.hpp"
#include "content/TunableTables.hpp"
#include "content/Tunables.hpp"
#include "content/Widgets.hpp"
#include "match/DroneController.hpp"
#include "match/GameConfiguration.hpp"
#include "match/LootBoxController.hpp"
#include "match/LootBoxScreen.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/core/World.hpp"
#include "platform/effects/ParticleEffect.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/Text.hpp"
#include "shared/names/BattleRoyale.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace dz::content {

namespace {

namespace br = names::battle_royale;

// Sets only the currency part and leaves the rest of GameGifts at its defaults, as the other gift
// helpers do for their own parts. The upper limit is excluded according to its tunable's
// description, so Money(50, 100) means 50 to 99 and Grenades(1, 4) means 1 to 3.
GameGifts Money(int min, int max)
{
    GameGifts g;
    g.digitalCurrency = {std::string(GameConfiguration::gameCashKey), min, max};
    return g;
}
GameGifts WeaponGift(const char* key, int slot)
{
    GameGifts g;
    g.weapon = {key, slot};
    return g;
}
GameGifts Grenades(int min, int max)
{
    GameGifts g;
    g.grenade = {std::string(GameConfiguration::grenadeAmo), min, max};
    return g;
}
GameGifts HealthGift(int min, int max)
{
    GameGifts g;
    g.health = {"health", min, max};
    return g;
}
GameGifts AmmoGift(int slot, int min, int max)
{
    GameGifts g;
    g.ammo = {slot, min, max};
    return g;
}

// A worded button on a plate of its own, its words on a child named after it.
Button& BoxButton(World& world, const std::string& name, GameObject& parent, std::string_view label)
{
    Button& button = AddButton(world, name, parent);
    GameObject& o = button.gameObject();
    o.AddComponent<Image>().color = {0.20f, 0.42f, 0.80f, 1.0f};
    AddText(world, name + "Text", o, label);
    return button;
}

GameObject& Panel(World& world, const std::string& name, GameObject& parent, const char* heading)
{
    GameObject& o = AddPanel(world, name, parent);
    // Clear: the frame behind it is the panel's look. The heading along its top says what the panel offers.
    auto& look = o.AddComponent<Image>();
    look.color = {0.0f, 0.0f, 0.0f, 0.0f};
    look.caption = heading;
    return o;
}

// The limits of the gift a kind of box gives, under their tunable names: none for the weapon box.
struct GiftLimits {
    // Middle part of the tunable key, such as "money" in "lootbox.money.min".
    const char* name;
    // Both pointers lead into the GameGifts given to LimitsOf, so they are valid only while that
    // object lives, and writing through them changes it.
    int* min;
    int* max;
};
// Takes the gifts by mutable reference so that one mapping serves both uses: reading the defaults
// for the tunable rows and overwriting them in a new box.
std::optional<GiftLimits> LimitsOf(GameGifts& gifts, GiftType type)
{
    switch (type) {
    case GiftType::DigitalCurrency:
        return GiftLimits{"money", &gifts.digitalCurrency.min_CurrenyLimit, &gifts.digitalCurrency.max_CurrencyLimit};
    case GiftType::GameGrenade:
        return GiftLimits{"grenades", &gifts.grenade.min_GrenadeLimit, &gifts.grenade.max_GrenadeLimit};
    case GiftType::Health: return GiftLimits{"health", &gifts.health.min_LimitHealth, &gifts.health.max_LimitHealth};
    case GiftType::Ammo: return GiftLimits{"ammo", &gifts.ammo.min_LimitAmmo, &gifts.ammo.max_LimitAmmo};
    // A weapon gift has a key and a slot but no range, so it ends here and its box has no
    // tunables. A new gift kind with limits needs a case above, or its limits stay fixed at the
    // table's values.
    default: return std::nullopt;
    }
}

// Joins the parts into a key such as "lootbox.ammo.max". Publishing and lookup both go through
// here, which keeps the spelling the same on both sides.
std::string LimitKey(const GiftLimits& limits, const char* end)
{
    return std::string("lootbox.") + limits.name + "." + end;
}

} // namespace

// Appends to rows without clearing them. Four of the five kinds have limits, which makes eight
// rows.
void AddLootBoxTunables(std::vector<Tunable>& rows)
{
    for (const LootBoxSpec& entry : LootBoxKinds()) {
        // The table is const and LimitsOf needs a mutable object, so it works on a copy. The
        // pointers are used up before the copy ends with this iteration.
        GameGifts gifts = entry.gifts;
        if (std::optional<GiftLimits> limits = LimitsOf(gifts, entry.gift)) {
            rows.push_back({LimitKey(*limits, "min"), static_cast<double>(*limits->min), 0, 100000, true, true, false,
                            "least the box gives"});
            rows.push_back({LimitKey(*limits, "max"), static_cast<double>(*limits->max), 0, 100000, true, true, false,
                            "upper limit of what the box gives, itself excluded"});
        }
    }
}

// Built once, on the first call; later calls return the same vector, so the reference stays good.
// In each entry the gift type must match the part of the gifts that its helper filled, because
// LimitsOf chooses the limits by type alone.
const std::vector<LootBoxSpec>& LootBoxKinds()
{
    static const std::vector<LootBoxSpec> kinds = {
        {"LootBoxMoney", GiftType::DigitalCurrency, Money(50, 100), "gift_money", "In the box: cash"},
        {"LootBoxWeapon", GiftType::GameWeapon, WeaponGift("smg", kRifleSlot), "gift_rifle", "In the box: a rifle"},
        {"LootBoxGrenades", GiftType::GameGrenade, Grenades(1, 4), "gift_grenades", "In the box: grenades"},
        {"LootBoxHealth", GiftType::Health, HealthGift(25, 50), "gift_health", "In the box: a health pack"},
        {"LootBoxAmmo", GiftType::Ammo, AmmoGift(kRifleSlot, 30, 91), "gift_ammo", "In the box: rifle rounds"},
    };
    return kinds;
}

namespace {

constexpr glm::vec4 kCrateColor{0.85f, 0.65f, 0.20f, 1.0f};
constexpr glm::vec4 kCrateBandColor{0.36f, 0.26f, 0.12f, 1.0f};
constexpr glm::vec4 kDroneColor{0.20f, 0.20f, 0.24f, 1.0f};
constexpr glm::vec4 kDroneRotorColor{0.55f, 0.58f, 0.62f, 1.0f};

// A unit crate about middle: dark bands across its top and down its sides and a lid rim, so that it reads as a
// supply box rather than a block. Drawn only; the box's colliders stay as they are.
void DressCrate(ShapeRenderer& look, glm::vec3 middle)
{
    using S = ShapeRenderer::Shape;
    // Touches only the colour and the parts; the base shape and size are left to the caller.
    look.color = kCrateColor;
    // At 1.04 across, a band stands 0.02 proud of each face of the unit crate, so the two surfaces
    // do not coincide and flicker.
    look.parts.push_back({S::Box, middle, {1.04f, 1.04f, 0.14f}, kCrateBandColor});
    look.parts.push_back({S::Box, middle, {0.14f, 1.04f, 1.04f}, kCrateBandColor});
    // The rim covers 0.34 to 0.42 above the middle, just under the top at 0.5. Its 1.06 width puts
    // it 0.01 outside the bands it crosses.
    look.parts.push_back({S::Box, middle + glm::vec3(0, 0.38f, 0), {1.06f, 0.08f, 1.06f}, kCrateBandColor});
}

} // namespace

Prefab LootBoxTemplate(const LootBoxSpec& entry)
{
    // The entry is captured by value, so the prefab does not depend on the caller's reference.
    // Nothing is created until the prefab is called with a world.
    return [entry](World& world) -> GameObject& {
        GameObject& root = world.CreateGameObject(entry.name);
        root.SetLayer(layers::kPickup);
        auto& body = root.AddComponent<Rigidbody>();
        // Keeps the box upright as it falls, so the lid stays on top.
        body.freezeRotation = true;
        body.mass = 20.0f;
        auto& shell = root.AddComponent<BoxCollider>();
        shell.size = {1.0f, 1.0f, 1.0f};
        // Raised by half its height, the shell spans 0 to 1, which puts the root's origin at the
        // bottom of the box and the lid, at 1.0, on its top.
        shell.center = {0, 0.5f, 0};
        DressCrate(root.AddComponent<ShapeRenderer>(), {0, 0.5f, 0});
        // Wider than the shell, so that the player is at the box before walking into it.
        auto& volume = root.AddComponent<BoxCollider>();
        // Reaches 1.0 beyond the shell on each side: 1.5 from the centre against 0.5.
        volume.size = {3.0f, 2.0f, 3.0f};
        volume.center = {0, 1.0f, 0};
        volume.isTrigger = true;

        GameObject& lid = world.CreateGameObject(std::string(br::kLootBoxLid), &root);
        lid.transform().SetLocalPosition({0, 1.0f, 0});
        auto& animator = lid.AddComponent<Animator>();
        animator.AddState(std::string(br::kLidOpenState));
        animator.SetDefaultState(std::string(br::kLidOpenState));
        // Opening is the default and only state, so the animator must stay off until the box is to
        // open.
        animator.SetEnabled(false);
        GameObject& glow = world.CreateGameObject("Glow", &root);
        glow.AddComponent<ParticleEffect>();

        auto& box = root.AddComponent<LootBoxController>();
        box.gift = entry.gift;
        // Has to come before the limits are tuned: they are written into this copy, and assigning
        // it later would put the table's values back.
        box.gifts = entry.gifts;
        if (std::optional<GiftLimits> limits = LimitsOf(box.gifts, entry.gift)) {
            // Read each time a box is made. The table's limit goes in beside the key, so a money
            // box asks for "lootbox.money.min" with 50.
            const LevelSettings& tuned = LevelSettings::Of(world);
            *limits->min = tuned.Get(LimitKey(*limits, "min"), *limits->min);
            *limits->max = tuned.Get(LimitKey(*limits, "max"), *limits->max);
        }
        box.spr_gift = Badge(entry.picture, 128, {0.95f, 0.70f, 0.20f}, Sign::Crate);
        box.giftWords = entry.giftWords;
        box.anim_Box = animator;
        return root;
    };
}

LootBoxScreen& BuildLootBoxScreen(World& world)
{
    GameObject& root = world.CreateGameObject(std::string(br::kLootBoxScreen));
    // Lower than the 50 of the match views and the 90 of the ad overlay, so the pause menu and the
    // overlay are drawn above this screen.
    root.AddComponent<Canvas>().sortingOrder = 20;
    Image& backdropLook = AddImage(world, "Backdrop", root);
    backdropLook.color = {0, 0, 0, 0.6f};
    GameObject& backdrop = backdropLook.gameObject();
    Image& frameLook = AddImage(world, "PanelFrame", backdrop);
    frameLook.color = {0.14f, 0.16f, 0.21f, 0.95f};
    GameObject& frame = frameLook.gameObject();
    // A panel in the middle of the screen over the darkened match.
    Place(frame, kCentre, glm::vec2(0.0f), {640.0f, 420.0f});

    GameObject& watch = Panel(world, std::string(br::kWatchVideoPanel), frame, "Supply box: a video opens it");
    Button& watchButton = BoxButton(world, std::string(br::kWatchVideoButton), watch, "Watch a video to open the box");
    GameObject& noVideo = Panel(world, std::string(br::kNoVideoPanel), frame, "Supply box");
    AddText(world, "NoVideoText", noVideo, "No video available right now");
    Button& ok = BoxButton(world, std::string(br::kOkButton), noVideo, "OK");
    GameObject& collect = Panel(world, std::string(br::kCollectRewardPanel), frame, "Supply box: your gift");
    // Given no sprite here, since the picture differs by box and travels with it as spr_gift.
    Image& prize = AddImage(world, std::string(br::kPrizeImage), collect);
    Button& collectButton = BoxButton(world, std::string(br::kCollectRewardButton), collect, "Collect");
    // Along the frame's bottom edge, clear of the panels' own buttons in the middle.
    Button& cancel = BoxButton(world, std::string(br::kCancelButton), frame, "Cancel");
    PlaceInCorner(cancel.gameObject(), kBottom, {0.0f, 24.0f}, {240.0f, 56.0f});
    // The frame is a child of the backdrop but is switched off separately, so showing the panels
    // takes activating both.
    backdrop.SetActive(false);
    frame.SetActive(false);

    // A child of the root rather than of the backdrop, so it can be shown while the panels are
    // hidden.
    Button& open = BoxButton(world, std::string(br::kOpenBoxButton), root, "Open box");
    open.gameObject().SetActive(false);

    auto& screen = root.AddComponent<LootBoxScreen>();
    // No click listener is attached in this function; the component gets its buttons, panels and
    // prize image as references instead.
    screen.btn_OpenBox = open;
    screen.btn_WatchVideo = watchButton;
    screen.btn_Cancel = cancel;
    screen.btn_CollectReward = collectButton;
    screen.btn_OK = ok;
    screen.img_Prize = prize;
    screen.pnl_WatchVideo = watch;
    screen.pnl_CollectReward = collect;
    screen.pnl_NoVideo = noVideo;
    return screen;
}

DroneController& BuildDrone(World& world, const glm::vec3& at, const glm::vec3& target)
{
    // Stands apart from the drone's hierarchy, so the target does not move along with the drone.
    GameObject& goal = world.CreateGameObject(std::string(br::kDroneTarget));
    goal.transform().SetPosition(target);
    GameObject& droneObject = world.CreateGameObject(std::string(br::kDrone));
    droneObject.transform().SetPosition(at);
    auto& body = droneObject.AddComponent<ShapeRenderer>();
    body.shape = ShapeRenderer::Shape::Box;
    body.size = {1.0f, 0.4f, 1.0f};
    body.color = kDroneColor;
    // Four arms out to four rotor discs, so that it reads as a drone from below, and the line the box hangs on.
    using S = ShapeRenderer::Shape;
    // Two bars 3.0 long cross at the centre and make the four arms. Each reaches 1.5 out, where
    // the rotor tips below are placed, so the lengths and the tips must change together.
    body.parts.push_back({S::Box, {0, 0, 0}, {3.0f, 0.12f, 0.16f}, kDroneColor});
    body.parts.push_back({S::Box, {0, 0, 0}, {0.16f, 0.12f, 3.0f}, kDroneColor});
    for (glm::vec3 tip :
         {glm::vec3(1.5f, 0, 0), glm::vec3(-1.5f, 0, 0), glm::vec3(0, 0, 1.5f), glm::vec3(0, 0, -1.5f)}) {
        body.parts.push_back({S::Cylinder, tip + glm::vec3(0, 0.12f, 0), {0.2f, 0.2f, 0.2f}, kDroneColor});
        body.parts.push_back({S::Cylinder, tip + glm::vec3(0, 0.24f, 0), {1.2f, 0.04f, 1.2f}, kDroneRotorColor});
    }
    // Centred at -0.6 and 0.8 long, the line runs from the body's underside at -0.2 to -1.0, the
    // top of the unit crate hung at -1.5. Moving the crate means resizing the line.
    body.parts.push_back({S::Box, {0, -0.6f, 0}, {0.04f, 0.8f, 0.04f}, kDroneColor});
    // Only a drawn crate, with no collider, body or controller; the working boxes come from the
    // prefabs below.
    GameObject& hanging = world.CreateGameObject(std::string(br::kHangingLootBox), &droneObject);
    hanging.transform().SetLocalPosition({0, -1.5f, 0});
    auto& crate = hanging.AddComponent<ShapeRenderer>();
    crate.shape = ShapeRenderer::Shape::Box;
    // Centred on its own origin, unlike the template's box, whose origin lies at its base.
    DressCrate(crate, {0, 0, 0});
    auto& drone = droneObject.AddComponent<DroneController>();
    drone.target = goal;
    drone.lootbox = hanging;
    // Stores one prefab per kind in table order; no box is created here.
    for (const LootBoxSpec& entry : LootBoxKinds()) {
        drone.lootboxPrefabs.push_back(LootBoxTemplate(entry));
    }
    // Switches off the drone and the crate hanging from it once everything is wired; the separate
    // target object is not affected.
    droneObject.SetActive(false);
    return drone;
}

} // namespace dz::content
