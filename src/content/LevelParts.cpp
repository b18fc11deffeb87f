#include "content/LevelParts.hpp"

#include "content/Layers.hpp"
#include "content/MatchViews.hpp"
#include "content/TunableTables.hpp"
#include "content/Tunables.hpp"
#include "content/Voices.hpp"
#include "content/Widgets.hpp"
#include "hud/HitFlash.hpp"
#include "hud/UIController.hpp"
#include "match/AreaDetection.hpp"
#include "match/StatusBar.hpp"
#include "match/WorldFloor.hpp"
#include "menus/BrightnessEffect.hpp"
#include "menus/GameplayMenuController.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/core/World.hpp"
#include "platform/kit/EnemyAgent.hpp"
#include "platform/kit/EnemyAttack.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/kit/HitLocationDamage.hpp"
#include "platform/kit/MapMarker.hpp"
#include "platform/kit/Pickup.hpp"
#include "platform/kit/Walker.hpp"
#include "platform/kit/Weapon.hpp"
#include "platform/nav/NavMeshAgent.hpp"
#include "platform/nav/Navigation.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/SceneView.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/CentreMark.hpp"
#include "platform/ui/EdgeGlow.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/SceneEvent.hpp"
#include "platform/ui/Text.hpp"
#include "shared/FadeInOut.hpp"
#include "shared/ScreenFader.hpp"
#include "shared/names/Levels.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>

namespace dz::content {

namespace {

// The position is the middle of the box, not its base. A box 10 high therefore needs y = 5 to
// stand on a floor at 0. It gets a collider but no look; callers add that with Paint.
GameObject& Box(World& world, const char* name, const glm::vec3& center, const glm::vec3& size, int layer,
                GameObject* parent = nullptr)
{
    GameObject& o = world.CreateGameObject(name, parent);
    o.SetLayer(layer);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>().size = size;
    return o;
}

// The colours of the level, muted so that the interface reads over them.
constexpr glm::vec4 kGroundColor{0.36f, 0.52f, 0.27f, 1.0f};
constexpr glm::vec4 kWallColor{0.55f, 0.42f, 0.32f, 1.0f};
constexpr glm::vec4 kSoldierColor{0.30f, 0.36f, 0.22f, 1.0f};
constexpr glm::vec4 kSoldierHeadColor{0.80f, 0.62f, 0.50f, 1.0f};
constexpr glm::vec4 kDogColor{0.45f, 0.30f, 0.18f, 1.0f};
constexpr glm::vec4 kWeaponPickupColor{0.20f, 0.40f, 0.85f, 1.0f};
constexpr glm::vec4 kAmmoPickupColor{0.90f, 0.75f, 0.15f, 1.0f};
constexpr glm::vec4 kHealthPickupColor{0.90f, 0.20f, 0.20f, 1.0f};

// Returns the new renderer so that the caller can go on to set its shape and size, as PickupBase
// does, or switch it off, as BuildPlayer does.
ShapeRenderer& Paint(GameObject& o, const glm::vec4& color)
{
    auto& look = o.AddComponent<ShapeRenderer>();
    look.color = color;
    return look;
}

// Each row has y at half its height, which puts its foot at 0: "Tower" is 24 high with its middle
// at 12. The name matters too, since BuildGround picks the colour from its first letters.
struct BuildingSpec {
    const char* name;
    glm::vec3 center;
    glm::vec3 size;
};

// Spread over the map so that every drop lands within a short walk of cover, and the zone's last stages close
// around the middle block.
constexpr BuildingSpec kBuildings[] = {
    {"Building1", {-60, 5, -40}, {16, 10, 12}}, {"Building2", {40, 6, -70}, {14, 12, 14}},
    {"Building3", {90, 4, 30}, {20, 8, 10}},    {"Building4", {-110, 7, 80}, {12, 14, 18}},
    {"Building5", {10, 3, 110}, {24, 6, 8}},    {"Building6", {140, 5, -120}, {16, 10, 16}},
    {"Building7", {-150, 4, -60}, {10, 8, 22}}, {"Building8", {120, 8, 140}, {14, 16, 14}},
    {"Warehouse", {25, 4, 25}, {18, 8, 12}},    {"Tower", {-20, 12, 60}, {6, 24, 6}},
    {"Wall1", {60, 1.5f, -10}, {30, 3, 1}},     {"Wall2", {-40, 1.5f, 20}, {1, 3, 30}},
};

// Each building its own wall colour, so that blocks tell apart at a glance and a player can say which one they
// are in: sand, pale grey, ochre, brick, blue-grey, cream.
constexpr glm::vec4 kBuildingWalls[] = {
    {0.74f, 0.66f, 0.52f, 1.0f}, {0.66f, 0.66f, 0.64f, 1.0f}, {0.78f, 0.62f, 0.38f, 1.0f},
    {0.62f, 0.38f, 0.30f, 1.0f}, {0.52f, 0.58f, 0.64f, 1.0f}, {0.80f, 0.76f, 0.64f, 1.0f},
};
constexpr glm::vec4 kWindowColor{0.10f, 0.13f, 0.18f, 1.0f};
constexpr glm::vec4 kDoorColor{0.32f, 0.20f, 0.12f, 1.0f};

// How a building's face is cut up: one storey of windows every few metres, a window every few metres along the
// face, the door at the foot of the face that looks at the map's middle.
constexpr float kStoreyHeight = 3.0f;
constexpr float kWindowPitch = 3.0f;
constexpr glm::vec2 kWindowSize{1.2f, 1.4f};
constexpr glm::vec2 kDoorSize{1.6f, 2.4f};
// Windows and door stand this far out of the wall, so that they never flicker into it.
constexpr float kInset = 0.08f;
constexpr float kParapetHeight = 0.6f;
constexpr float kParapetThickness = 0.3f;

// The look of a building, drawn only: a roof with a parapet round its edge, a door, and rows of dark windows on
// every side. Its collider stays the plain box that the physics and the walkable mesh know.
void DressBuilding(ShapeRenderer& look, const glm::vec3& size, const glm::vec3& center)
{
    using S = ShapeRenderer::Shape;
    glm::vec3 half = size * 0.5f;
    glm::vec4 roof(glm::vec3(look.color) * 0.62f, 1.0f);
    glm::vec4 rim(glm::vec3(look.color) * 0.85f, 1.0f);
    look.parts.push_back({S::Box, {0, half.y + 0.05f, 0}, {size.x - 0.1f, 0.1f, size.z - 0.1f}, roof});
    float rimY = half.y + kParapetHeight * 0.5f;
    float t = kParapetThickness;
    look.parts.push_back({S::Box, {0, rimY, half.z - t * 0.5f}, {size.x, kParapetHeight, t}, rim});
    look.parts.push_back({S::Box, {0, rimY, -half.z + t * 0.5f}, {size.x, kParapetHeight, t}, rim});
    look.parts.push_back({S::Box, {half.x - t * 0.5f, rimY, 0}, {t, kParapetHeight, size.z - 2 * t}, rim});
    look.parts.push_back({S::Box, {-half.x + t * 0.5f, rimY, 0}, {t, kParapetHeight, size.z - 2 * t}, rim});

    // The door's face: the one whose outward normal points most nearly at the map's middle.
    glm::vec2 toMiddle(-center.x, -center.z);
    glm::vec2 doorSide = std::abs(toMiddle.x) > std::abs(toMiddle.y) ? glm::vec2(toMiddle.x > 0 ? 1 : -1, 0)
                                                                     : glm::vec2(0, toMiddle.y > 0 ? 1 : -1);
    const glm::vec2 sides[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    int storeys = static_cast<int>(size.y / kStoreyHeight);
    for (glm::vec2 side : sides) {
        bool alongX = side.y != 0;
        float width = alongX ? size.x : size.z;
        float out = (alongX ? half.z : half.x) + kInset * 0.5f;
        int columns = std::max(1, static_cast<int>(width / kWindowPitch));
        auto at = [&](float along, float y) {
            return alongX ? glm::vec3(along, y, side.y * out) : glm::vec3(side.x * out, y, along);
        };
        auto panel = [&](glm::vec2 extent) {
            return alongX ? glm::vec3(extent.x, extent.y, kInset) : glm::vec3(kInset, extent.y, extent.x);
        };
        bool doorHere = side == doorSide;
        if (doorHere) {
            look.parts.push_back({S::Box, at(0, -half.y + kDoorSize.y * 0.5f), panel(kDoorSize), kDoorColor});
        }
        for (int storey = 0; storey < storeys; ++storey) {
            float y = -half.y + kStoreyHeight * (static_cast<float>(storey) + 0.55f);
            for (int c = 0; c < columns; ++c) {
                float along = (static_cast<float>(c) - static_cast<float>(columns - 1) * 0.5f) * kWindowPitch;
                // The door stands where the ground floor's middle window would.
                if (doorHere && storey == 0 && std::abs(along) < (kDoorSize.x + kWindowSize.x) * 0.5f) {
                    continue;
                }
                look.parts.push_back({S::Box, at(along, y), panel(kWindowSize), kWindowColor});
            }
        }
    }
}

constexpr const char* kZoneDamageKey = "zone.damage";
constexpr const char* kPlayerHealthKey = "player.health";
constexpr float kPlayerHealth = 100.0f;

struct WeaponSpec {
    const char* name;
    int magazineSize;
    // Comes on top of the full magazine that AddWeapon loads: the rifle starts with 30 + 90 = 120
    // rounds.
    int spareAmmo;
    float damage;
    float fireInterval;
    bool isGrenade;
};

// The player's weapons in slot order (see kPistolSlot and its siblings); the name is also the HUD icon.
constexpr WeaponSpec kWeapons[] = {
    {.name = "Pistol", .magazineSize = 12, .spareAmmo = 48, .damage = 25.0f, .fireInterval = 0.3f, .isGrenade = false},
    {.name = "Rifle", .magazineSize = 30, .spareAmmo = 90, .damage = 20.0f, .fireInterval = 0.1f, .isGrenade = false},
    {.name = "Shotgun", .magazineSize = 8, .spareAmmo = 24, .damage = 60.0f, .fireInterval = 0.8f, .isGrenade = false},
    {.name = "Grenade", .magazineSize = 1, .spareAmmo = 3, .damage = 100.0f, .fireInterval = 1.0f, .isGrenade = true},
};
// Catches a missing or extra row, but not two rows in the wrong order: the build would pass and
// each slot number would then give the other weapon.
static_assert(std::size(kWeapons) == kWeaponSlots);

std::string Lower(const char* name)
{
    std::string out(name);
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// A table's field under its tunable name: "weapon.rifle.damage".
std::string Key(const char* table, const char* entry, const char* field)
{
    return std::string(table) + "." + Lower(entry) + "." + field;
}

Weapon& AddWeapon(World& world, GameObject& player, const WeaponSpec& entry)
{
    const LevelSettings& tuned = LevelSettings::Of(world);
    GameObject& o = world.CreateGameObject(entry.name, &player);
    o.SetActive(false);
    auto& w = o.AddComponent<Weapon>();
    w.weaponName = entry.name;
    w.icon = entry.name;
    w.magazineSize = tuned.Get(Key("weapon", entry.name, "magazine"), entry.magazineSize);
    w.roundsLeft = w.magazineSize;
    w.spareAmmo = tuned.Get(Key("weapon", entry.name, "reserve"), entry.spareAmmo);
    w.damage = tuned.Get(Key("weapon", entry.name, "damage"), entry.damage);
    w.fireInterval = tuned.Get(Key("weapon", entry.name, "fire_interval"), entry.fireInterval);
    w.isGrenade = entry.isGrenade;
    w.fireSound = entry.isGrenade ? voices::kExplosion : voices::kShot;
    return w;
}

struct EnemySpec {
    const char* name;
    EnemyType type;
    float speed;
    float attackRange;
    float damage;
    float accuracy;
    float attackInterval;
    // How near the player must come for the enemy to notice and hunt them.
    float sightRange;
};

// Soldiers shoot from afar and often miss; dogs bite from close by and seldom do.
constexpr EnemySpec kSoldier = {.name = "Soldier",
                                .type = EnemyType::Soldier,
                                .speed = 3.5f,
                                .attackRange = 30.0f,
                                .damage = 2.0f,
                                .accuracy = 0.25f,
                                .attackInterval = 1.5f,
                                .sightRange = 25.0f};
constexpr EnemySpec kDog = {.name = "Dog",
                            .type = EnemyType::Dog,
                            .speed = 6.0f,
                            .attackRange = 2.5f,
                            .damage = 4.0f,
                            .accuracy = 0.7f,
                            .attackInterval = 1.0f,
                            .sightRange = 25.0f};

// Only the look: the hit zones stay the chest box and the head sphere. Parts are in the chest's and the head's
// own spaces (the chest's middle 1 m above the feet, the head's 1.75 m); forward is +z.
void DressSoldier(ShapeRenderer& torso, ShapeRenderer& head)
{
    using S = ShapeRenderer::Shape;
    constexpr glm::vec4 kTrousers{0.22f, 0.26f, 0.17f, 1.0f};
    constexpr glm::vec4 kBoots{0.12f, 0.10f, 0.08f, 1.0f};
    constexpr glm::vec4 kRifle{0.08f, 0.08f, 0.09f, 1.0f};
    for (float side : {-1.0f, 1.0f}) {
        torso.parts.push_back({S::Box, {0.16f * side, -0.75f, 0.0f}, {0.24f, 0.5f, 0.26f}, kTrousers});
        torso.parts.push_back({S::Box, {0.16f * side, -0.97f, 0.05f}, {0.26f, 0.08f, 0.34f}, kBoots});
        torso.parts.push_back({S::Box, {0.39f * side, 0.05f, 0.12f}, {0.16f, 0.66f, 0.2f}, kSoldierColor});
    }
    torso.parts.push_back({S::Box, {0.18f, 0.05f, 0.55f}, {0.08f, 0.12f, 0.9f}, kRifle});
    torso.parts.push_back({S::Box, {0.18f, -0.07f, 0.35f}, {0.06f, 0.2f, 0.08f}, kRifle});
    // A helmet over the face.
    head.parts.push_back({S::Sphere, {0.0f, 0.07f, -0.01f}, {0.36f, 0.24f, 0.38f}, kSoldierColor});
}

// A dog on four legs: its body and head are drawn where a dog's are, inside the hit zones' reach.
void DressDog(ShapeRenderer& torso, ShapeRenderer& head)
{
    using S = ShapeRenderer::Shape;
    constexpr glm::vec4 kDark{0.25f, 0.17f, 0.10f, 1.0f};
    torso.shape = S::Box;
    torso.center = {0.0f, -0.35f, 0.0f};
    torso.size = {0.4f, 0.4f, 1.1f};
    for (float side : {-1.0f, 1.0f}) {
        for (float end : {-0.42f, 0.42f}) {
            torso.parts.push_back({S::Box, {0.14f * side, -0.8f, end}, {0.12f, 0.5f, 0.12f}, kDark});
        }
    }
    torso.parts.push_back({S::Box, {0.0f, -0.2f, -0.7f}, {0.08f, 0.08f, 0.4f}, kDark});
    head.shape = S::Box;
    head.center = {0.0f, -0.72f, 0.65f};
    head.size = {0.3f, 0.3f, 0.34f};
    head.parts.push_back({S::Box, {0.0f, -0.8f, 0.88f}, {0.18f, 0.16f, 0.2f}, kDark});
    for (float side : {-1.0f, 1.0f}) {
        head.parts.push_back({S::Box, {0.1f * side, -0.52f, 0.6f}, {0.07f, 0.16f, 0.05f}, kDark});
    }
}

GameObject& EnemyTemplate(World& world, const EnemySpec& entry)
{
    const LevelSettings& tuned = LevelSettings::Of(world);
    GameObject& root = world.CreateGameObject(entry.name);
    root.SetLayer(layers::kEnemy);
    root.SetTag(std::string(names::levels::kEnemyTag));
    auto& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    auto& nav = root.AddComponent<NavMeshAgent>();
    nav.speed = tuned.Get(Key("enemy", entry.name, "speed"), entry.speed);
    nav.stoppingDistance = 1.0f;
    auto& agent = root.AddComponent<EnemyAgent>();
    agent.enemyType = entry.type;
    agent.attackRange = tuned.Get(Key("enemy", entry.name, "attack_range"), entry.attackRange);
    agent.listenRange = tuned.Get(Key("enemy", entry.name, "sight_range"), entry.sightRange);
    auto& health = root.AddComponent<EnemyDamage>();
    health.enemyType = entry.type;
    auto& attack = root.AddComponent<EnemyAttack>();
    attack.enemyType = entry.type;
    attack.damage = entry.damage;
    attack.accuracy = tuned.Get(Key("enemy", entry.name, "accuracy"), entry.accuracy);
    attack.attackInterval = tuned.Get(Key("enemy", entry.name, "attack_interval"), entry.attackInterval);
    attack.sightBlockers = LayerMask::Of(layers::kGround);
    attack.attackSound = entry.type == EnemyType::Dog ? voices::kBite : voices::kEnemyShot;
    // The zone detection sits on a body part two levels below the agent, as the hit zones do.
    GameObject& bodyParts = world.CreateGameObject("Body", &root);
    GameObject& chest = world.CreateGameObject("Chest", &bodyParts);
    chest.SetLayer(layers::kEnemy);
    chest.transform().SetLocalPosition({0, 1.0f, 0});
    chest.AddComponent<BoxCollider>().size = {0.6f, 1.0f, 0.4f};
    ShapeRenderer& torso = Paint(chest, entry.type == EnemyType::Dog ? kDogColor : kSoldierColor);
    chest.AddComponent<HitLocationDamage>();
    chest.AddComponent<AreaDetection>().zoneDamage = tuned.Get(kZoneDamageKey, AreaDetection::kZoneDamage);
    GameObject& head = world.CreateGameObject("Head", &bodyParts);
    head.SetLayer(layers::kEnemy);
    head.transform().SetLocalPosition({0, 1.75f, 0});
    head.AddComponent<SphereCollider>().radius = 0.15f;
    ShapeRenderer& face = Paint(head, entry.type == EnemyType::Dog ? kDogColor : kSoldierHeadColor);
    if (entry.type == EnemyType::Dog) {
        DressDog(torso, face);
    } else {
        DressSoldier(torso, face);
    }
    auto& headZone = head.AddComponent<HitLocationDamage>();
    headZone.isHead = true;
    headZone.damageMultiplier = 2.5f;
    return root;
}

GameObject& PickupBase(World& world, const std::string& name, const glm::vec4& color)
{
    GameObject& o = world.CreateGameObject(name);
    o.SetLayer(layers::kPickup);
    auto& box = o.AddComponent<BoxCollider>();
    box.size = {1.5f, 2.0f, 1.5f};
    box.center = {0, 1.0f, 0};
    box.isTrigger = true;
    o.AddComponent<MapMarker>().label = name;
    // The volume is a trigger and not seen; the crate inside it is.
    ShapeRenderer& crate = Paint(o, color);
    crate.shape = ShapeRenderer::Shape::Box;
    crate.center = {0, 0.4f, 0};
    crate.size = glm::vec3(0.8f);
    // A sign above the crate, seen from afar: a white plate under the kind's own mark.
    crate.parts.push_back({ShapeRenderer::Shape::Box, {0, 1.7f, 0}, {0.7f, 0.7f, 0.08f}, {0.95f, 0.95f, 0.95f, 1.0f}});
    return o;
}

} // namespace

void AddLevelPartsTunables(std::vector<Tunable>& rows)
{
    for (const WeaponSpec& w : kWeapons) {
        rows.push_back({Key("weapon", w.name, "damage"), w.damage, 0, 1000, false, true, true, "damage of a hit"});
        rows.push_back({Key("weapon", w.name, "fire_interval"), w.fireInterval, 0.02, 10, false, true, true,
                        "seconds between shots"});
        rows.push_back({Key("weapon", w.name, "magazine"), static_cast<double>(w.magazineSize), 1, 1000, true, true,
                        true, "rounds in a magazine"});
        rows.push_back({Key("weapon", w.name, "reserve"), static_cast<double>(w.spareAmmo), 0, 10000, true, true, true,
                        "spare rounds carried at the start"});
    }
    for (const EnemySpec* e : {&kSoldier, &kDog}) {
        rows.push_back({Key("enemy", e->name, "speed"), e->speed, 0, 50, false, true, true, "metres a second"});
        rows.push_back({Key("enemy", e->name, "sight_range"), e->sightRange, 0, 500, false, true, true,
                        "metres at which it notices the player and hunts"});
        rows.push_back({Key("enemy", e->name, "attack_range"), e->attackRange, 0, 500, false, true, true,
                        "metres from which it attacks"});
        rows.push_back(
            {Key("enemy", e->name, "accuracy"), e->accuracy, 0, 1, false, true, true, "share of its attacks that hit"});
        rows.push_back({Key("enemy", e->name, "attack_interval"), e->attackInterval, 0.05, 60, false, true, true,
                        "seconds between attacks"});
    }
    rows.push_back({kPlayerHealthKey, kPlayerHealth, 1, kPlayerHealth, false, true, true,
                    "the player's hit points at the start (full health is 100)"});
    rows.push_back({kZoneDamageKey, AreaDetection::kZoneDamage, 0, 1000, false, true, false,
                    "damage outside the zone, at once and every second"});
}

std::vector<MapBlock> MapBlocks()
{
    std::vector<MapBlock> blocks;
    for (const BuildingSpec& b : kBuildings) {
        glm::vec2 centre(b.center.x, b.center.z);
        glm::vec2 half(b.size.x * 0.5f, b.size.z * 0.5f);
        blocks.push_back(
            {centre - half, centre + half, b.center.y + b.size.y * 0.5f, std::string_view(b.name).starts_with("Wall")});
    }
    return blocks;
}

void BuildGround(World& world)
{
    // Only the ground and the buildings on it shape the walkable mesh; stairs, zones and pickups do not.
    Navigation::Of(world).walkableMask = 1u << layers::kGround;
    GameObject& ground = Box(world, "Ground", {0, -0.5f, 0}, {kLevelSize, 1, kLevelSize}, layers::kGround);
    // Its top is the floor; the default depth below it is far under anything the level builds.
    ground.AddComponent<WorldFloor>().floorHeight = 0.0f;
    Paint(ground, kGroundColor);
    std::size_t buildings = 0;
    for (const BuildingSpec& b : kBuildings) {
        GameObject& block = Box(world, b.name, b.center, b.size, layers::kGround);
        if (std::string_view(b.name).starts_with("Wall")) {
            Paint(block, kWallColor);
            continue;
        }
        ShapeRenderer& look = Paint(block, kBuildingWalls[buildings++ % std::size(kBuildingWalls)]);
        DressBuilding(look, b.size, b.center);
    }
}

PlayerParts BuildPlayer(World& world, const glm::vec3& at)
{
    PlayerParts parts;
    GameObject& root = world.CreateGameObject(std::string(names::levels::kPlayer));
    root.SetTag(std::string(names::levels::kPlayerTag));
    root.SetLayer(layers::kPlayer);
    root.transform().SetPosition(at);
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.height = 1.8f;
    capsule.radius = 0.4f;
    capsule.center = {0, 0.9f, 0};
    // The body the player looks out of: drawn, it would fill the picture from inside.
    Paint(root, glm::vec4(1.0f)).SetEnabled(false);
    auto& body = root.AddComponent<Rigidbody>();
    body.isKinematic = true;
    auto& walker = root.AddComponent<Walker>();
    walker.groundMask = layers::kGroundMask;
    walker.stepSound = voices::kFootstep;
    auto& player = root.AddComponent<FirstPersonPlayer>();
    // Up to the full health only: the loot box's health gift and the checks on a match take 100 as full.
    player.hitPoints = LevelSettings::Of(world).Get(kPlayerHealthKey, kPlayerHealth);
    player.shootMask = layers::kShootMask;
    // Buildings and walls hide a pickup from the reticle.
    player.pickupMask = LayerMask::Of(layers::kPickup).With(layers::kGround);
    GameObject& eyes = world.CreateGameObject(std::string(names::levels::kPlayerCamera), &root);
    eyes.SetTag(Camera::kMainCameraTag);
    eyes.transform().SetLocalPosition({0, player.eyeHeight, 0});
    eyes.AddComponent<Camera>();
    walker.view = eyes;
    root.AddComponent<AreaDetection>().zoneDamage =
        LevelSettings::Of(world).Get(kZoneDamageKey, AreaDetection::kZoneDamage);
    for (const WeaponSpec& entry : kWeapons) {
        parts.weapons.emplace_back(AddWeapon(world, root, entry));
    }
    player.weapons = parts.weapons;
    parts.root = &root;
    parts.player = &player;
    parts.eyes = eyes;
    return parts;
}

HudParts BuildHud(World& world, const PlayerParts& playerParts)
{
    FirstPersonPlayer& player = *playerParts.player;
    HudParts parts;
    GameObject& hud = world.CreateGameObject(std::string(names::levels::kHud));
    hud.AddComponent<Canvas>();
    auto& bar = hud.AddComponent<StatusBar>();
    bar.Player = player;
    bar.energy_bar = AddImage(world, "EnergyBar", hud);
    bar.remainingGame_bar = AddImage(world, "RemainingGameBar", hud);
    bar.hp_bar = AddImage(world, "HpBar", hud);
    bar.killedEnemy_bar = AddImage(world, "KilledEnemyBar", hud);
    bar.totalBullet_txt = AddText(world, "TotalBulletText", hud);
    bar.remainingBullet_txt = AddText(world, "RemainingBulletText", hud);
    bar.remainingGrenades_txt = AddText(world, "RemainingGrenadesText", hud);
    bar.killedEnemy_txt = AddText(world, "KilledEnemyText", hud);
    bar.totalEnemy_txt = AddText(world, "TotalEnemyText", hud);
    bar.GunImage = AddImage(world, "GunImage", hud);
    bar.Bullets = AddText(world, "BulletsText", hud);
    // Health and stamina top left, each named on its left over a dark track; the zone's time and the kills along
    // the top.
    constexpr glm::vec4 kTrack{0.05f, 0.06f, 0.08f, 0.65f};
    bar.hp_bar->color = {0.25f, 0.85f, 0.35f, 0.95f};
    bar.hp_bar->track = kTrack;
    bar.hp_bar->caption = "HP";
    bar.hp_bar->captionPlace = Image::CaptionPlace::Left;
    PlaceInCorner(bar.hp_bar->gameObject(), kTopLeft, {100, -24}, {300, 22});
    bar.energy_bar->color = {0.95f, 0.80f, 0.25f, 0.95f};
    bar.energy_bar->track = kTrack;
    bar.energy_bar->caption = "Stamina";
    bar.energy_bar->captionPlace = Image::CaptionPlace::Left;
    PlaceInCorner(bar.energy_bar->gameObject(), kTopLeft, {100, -54}, {220, 12});
    bar.remainingGame_bar->color = {0.90f, 0.92f, 0.95f, 0.85f};
    bar.remainingGame_bar->track = kTrack;
    PlaceInCorner(bar.remainingGame_bar->gameObject(), kTop, {0, -24}, {360, 10});
    bar.killedEnemy_bar->color = {0.90f, 0.30f, 0.25f, 0.95f};
    bar.killedEnemy_bar->track = kTrack;
    PlaceInCorner(bar.killedEnemy_bar->gameObject(), kTopRight, {-24, -24}, {220, 10});
    PlaceInCorner(bar.killedEnemy_txt->gameObject(), kTopRight, {-140, -40}, {100, 32});
    PlaceInCorner(bar.totalEnemy_txt->gameObject(), kTopRight, {-24, -40}, {100, 32});
    // The ammunition block sits above the reload and fire buttons: the weapon box on the right with the rounds
    // in hand left of it, and the reserve and the grenades on a row above, each in a place of its own.
    bar.GunImage->color = {0.15f, 0.15f, 0.18f, 0.75f};
    PlaceInCorner(bar.GunImage->gameObject(), kBottomRight, {-40, 196}, {200, 60});
    PlaceInCorner(bar.remainingBullet_txt->gameObject(), kBottomRight, {-256, 226}, {140, 30});
    PlaceInCorner(bar.totalBullet_txt->gameObject(), kBottomRight, {-256, 196}, {140, 26});
    PlaceInCorner(bar.Bullets->gameObject(), kBottomRight, {-40, 264}, {200, 30});
    PlaceInCorner(bar.remainingGrenades_txt->gameObject(), kBottomRight, {-256, 264}, {140, 30});
    // The counters are bare numbers; the words say what each counts.
    bar.killedEnemy_txt->caption = "Kills";
    bar.totalEnemy_txt->caption = "of";
    bar.remainingBullet_txt->caption = "Ammo";
    bar.totalBullet_txt->caption = "Magazine";
    bar.Bullets->caption = "Reserve";
    bar.remainingGrenades_txt->caption = "Grenades";
    // The first-person view aims at the middle of the picture.
    hud.AddComponent<CentreMark>();
    auto& flash = hud.AddComponent<HitFlash>();
    flash.Player = player;
    flash.glow = hud.AddComponent<EdgeGlow>();

    Ref<FirstPersonPlayer> playerRef(player);
    GameObject& fire = AddButton(world, std::string(names::levels::kFireButton), hud, [playerRef] {
                           if (FirstPersonPlayer* p = playerRef.Get()) {
                               p->Fire();
                           }
                       }).gameObject();
    GameObject& reload = AddButton(world, std::string(names::levels::kReloadButton), hud, [playerRef] {
                             if (FirstPersonPlayer* p = playerRef.Get()) {
                                 if (Weapon* w = p->CurrentWeapon()) {
                                     w->Reload();
                                 }
                             }
                         }).gameObject();
    // Shown by the kit's reticle while the view is on something to pick up.
    GameObject& pickUp = AddButton(world, std::string(names::levels::kPickUpButton), hud, [playerRef] {
                             if (FirstPersonPlayer* p = playerRef.Get()) {
                                 p->PickUp();
                             }
                         }).gameObject();
    pickUp.SetActive(false);
    bar.pickUpButton = pickUp;
    PlaceInCorner(fire, kBottomRight, {-40, 40}, {140, 140});
    PlaceInCorner(reload, kBottomRight, {-200, 40}, {110, 90});
    PlaceInCorner(pickUp, kBottomRight, {-40, 320}, {140, 60});

    // The objective button sits low in the middle, clear of the fire controls; the popup over the middle of the
    // picture, behind nothing.
    parts.objectiveButton = &AddButton(world, std::string(names::levels::kObjectiveButton), hud);
    GameObject& objective = parts.objectiveButton->gameObject();
    PlaceInCorner(objective, kBottom, {0, 60}, {260, 70});
    objective.SetActive(false);
    auto& popupBack = AddImage(world, std::string(names::levels::kPopup), hud);
    popupBack.color = {0.08f, 0.10f, 0.12f, 0.85f};
    GameObject& popup = popupBack.gameObject();
    Place(popup, kCentre, {0, 0}, {560, 220});
    popup.SetActive(false);
    parts.popup = &popup;

    ViewParts views = BuildViews(world, hud);
    UIController& ui = *views.uiController;
    if (Button* pause = views.openPauseMenu.Get()) {
        PlaceInCorner(pause->gameObject(), kTopRight, {-24, -80}, {150, 44});
    }
    bar.uIController = ui;
    // The display settings' brightness and contrast draw the match through the player's camera.
    if (GameObject* eyes = playerParts.eyes.Get()) {
        auto& effect = eyes->AddComponent<BrightnessEffect>();
        effect.shader = "BrightnessContrast";
        if (auto* settings = ui.GetComponent<GameplayMenuController>()) {
            settings->_BrightnessEffect = effect;
        }
    }

    parts.statusBar = &bar;
    parts.uiController = &ui;
    parts.root = &hud;
    return parts;
}

FadeInOut& BuildFaders(World& world)
{
    GameObject& cover = world.CreateGameObject(std::string(names::levels::kFader));
    cover.AddComponent<Canvas>().sortingOrder = 100;
    cover.AddComponent<CanvasGroup>().SetAlpha(1.0f);
    cover.AddComponent<Image>().color = {0, 0, 0, 1};
    auto& fade = cover.AddComponent<FadeInOut>();

    GameObject& dip = world.CreateGameObject(std::string(names::levels::kScreenFader));
    auto& image = dip.AddComponent<Image>();
    image.color = {0, 0, 0, 0};
    auto& screenFader = dip.AddComponent<ScreenFader>();
    screenFader.fadeDelay = 0.5f;
    dip.SetActive(false);
    return fade;
}

GameObject& SoldierTemplate(World& world)
{
    return EnemyTemplate(world, kSoldier);
}

GameObject& DogTemplate(World& world)
{
    return EnemyTemplate(world, kDog);
}

Prefab WeaponPickup(int slot)
{
    const char* name = kWeapons[slot].name;
    return [slot, name](World& world) -> GameObject& {
        GameObject& o = PickupBase(world, std::string(name) + "Pickup", kWeaponPickupColor);
        // A gun on the sign.
        auto& sign = o.GetComponent<ShapeRenderer>()->parts;
        sign.push_back({ShapeRenderer::Shape::Box, {0, 1.75f, -0.06f}, {0.55f, 0.12f, 0.06f}, kWeaponPickupColor});
        sign.push_back({ShapeRenderer::Shape::Box, {-0.12f, 1.6f, -0.06f}, {0.1f, 0.22f, 0.06f}, kWeaponPickupColor});
        auto& p = o.AddComponent<Pickup>();
        p.kind = Pickup::Kind::Weapon;
        p.weaponSlot = slot;
        p.amount = 0;
        return o;
    };
}

Prefab AmmoPickup(int slot, int amount)
{
    return [slot, amount](World& world) -> GameObject& {
        GameObject& o = PickupBase(world, "AmmoPickup", kAmmoPickupColor);
        // Three rounds on the sign.
        auto& sign = o.GetComponent<ShapeRenderer>()->parts;
        for (float x : {-0.18f, 0.0f, 0.18f}) {
            sign.push_back({ShapeRenderer::Shape::Box, {x, 1.7f, -0.06f}, {0.1f, 0.4f, 0.06f}, kAmmoPickupColor});
        }
        auto& p = o.AddComponent<Pickup>();
        p.kind = Pickup::Kind::Ammo;
        p.weaponSlot = slot;
        p.amount = amount;
        return o;
    };
}

Prefab HealthPickup(int amount)
{
    return [amount](World& world) -> GameObject& {
        GameObject& o = PickupBase(world, "HealthPickup", kHealthPickupColor);
        // A cross on the sign.
        auto& sign = o.GetComponent<ShapeRenderer>()->parts;
        sign.push_back({ShapeRenderer::Shape::Box, {0, 1.7f, -0.06f}, {0.5f, 0.16f, 0.06f}, kHealthPickupColor});
        sign.push_back({ShapeRenderer::Shape::Box, {0, 1.7f, -0.06f}, {0.16f, 0.5f, 0.06f}, kHealthPickupColor});
        auto& p = o.AddComponent<Pickup>();
        p.kind = Pickup::Kind::Health;
        p.amount = amount;
        return o;
    };
}

} // namespace dz::content
