/*
 * Turns one match into one JSON line and checks such lines when they are read back. Observe picks
 * facts out of timeline text and raises flags, and AfterFrame then pairs those flags with
 * positions read from the World, so a frame's lines must be observed before its AfterFrame call.
 * Finish or Fail stores how the run ended, and Line prints everything gathered. The free functions
 * at the end share that format: one writes a short line for a match that failed, one finds the
 * first fault in a parsed line, and one recovers the exact seed.
 */
#include "app/MatchReport.hpp"

#include "match/EnemySpawnerForBattleRoyale.hpp"
#include "match/StatusBar.hpp"
#include "match/WorldFloor.hpp"
#include "match/myGameManager.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/World.hpp"
#include "platform/json/JsonValue.hpp"
#include "platform/kit/CombatKit.hpp"
#include "platform/kit/EnemyDamage.hpp"
#include "platform/kit/FirstPersonPlayer.hpp"
#include "platform/trace/Timeline.hpp"
#include "skydive/SkyDiver.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace dz::app {

namespace {

bool Has(std::string_view line, std::string_view part)
{
    return line.find(part) != std::string_view::npos;
}

// The game time a line was recorded at: every line begins {"t":
std::optional<double> TimeOf(std::string_view line)
{
    constexpr std::string_view kStart = "{\"t\":";
    if (!line.starts_with(kStart)) {
        return std::nullopt;
    }
    // Copied into a string because strtod needs a terminating null, which a view does not have.
    // For {"t":12.5,"ev":... the comma is at 9 and the prefix is 5 long, so the 4 characters 12.5
    // are taken. Without a comma the rest of the line is taken.
    std::string number(line.substr(kStart.size(), line.find(',') - kStart.size()));
    char* end = nullptr;
    double t = std::strtod(number.c_str(), &end);
    // strtod leaves end at the start when it could read no number; without this test such a line
    // would count as time 0.
    if (end == number.c_str()) {
        return std::nullopt;
    }
    return t;
}

// The string member "value" of a line, as written by the timeline (no escapes in the texts read here).
std::string_view StringValue(std::string_view line)
{
    constexpr std::string_view kKey = "\"value\":\"";
    std::size_t at = line.find(kKey);
    if (at == std::string_view::npos) {
        return {};
    }
    // The result points into the line, so it must not outlive it. A text without its closing quote
    // runs to the line's end.
    std::string_view rest = line.substr(at + kKey.size());
    return rest.substr(0, rest.find('"'));
}

bool Finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// To the centimetre: what a map can show, and a line a person can read.
double Centimetres(float v)
{
    // Widened to double before scaling, so the rounded result is not cut back to float precision:
    // 3.14159 becomes 314.159, then 314, then 3.14.
    return std::round(static_cast<double>(v) * 100.0) / 100.0;
}

MapPoint PointOf(const glm::vec3& v)
{
    return MapPoint{Centimetres(v.x), Centimetres(v.z)};
}

void AppendPoint(std::string& out, const MapPoint& p)
{
    out += "[";
    Timeline::AppendDouble(out, p.x);
    out += ",";
    Timeline::AppendDouble(out, p.z);
    out += "]";
}

} // namespace

void MatchReport::Observe(std::string_view line)
{
    // The safe areas come up when the player touches the ground: the landing.
    if (!landing_ && Has(line, "\"ev\":\"active\",\"obj\":\"SafeAreas\"") && Has(line, "\"value\":true")) {
        // Only the first landing is timed. The place is not in the line, so landingSeen_ asks
        // AfterFrame to read it from the player.
        landing_ = TimeOf(line);
        landingSeen_ = true;
    } else if (Has(line, "\"ev\":\"text\",\"obj\":\"KilledEnemyText\"")) {
        std::string_view value = StringValue(line);
        int kills = 0;
        // Reads the leading digits and ignores what follows them. A text that does not start with
        // a number leaves the count as it was.
        if (std::from_chars(value.data(), value.data() + value.size(), kills).ec == std::errc{}) {
            // Kept raised across several lines in one frame, so a later line with the same count
            // does not hide the rise. A count that falls, such as a reset to 0, is stored but is
            // no kill.
            killSeen_ = killSeen_ || kills > kills_;
            kills_ = kills;
        }
    } else if (Has(line, "\"ev\":\"log\"") && Has(line, "\"text\":\"Picked up ")) {
        ++pickups_;
    } else if (Has(line, "\"ev\":\"log\"") && Has(line, "\"text\":\"death\"")) {
        // The skydiver's failed landing, or the player gone below the world's floor.
        deathLogged_ = true;
    } else if (Has(line, "\"ev\":\"anim\",\"obj\":\"Lid\",\"state\":\"Open\"")) {
        ++lootBoxes_;
    }
}

void MatchReport::Check(bool ok, std::string_view what)
{
    // The first failure is kept, and later ones do not overwrite it. The match is not stopped
    // here; the text waits in tripped_ for the caller and for Finish.
    if (!ok && tripped_.empty()) {
        tripped_ = what;
    }
}

void MatchReport::AfterFrame(World& world)
{
    // The first frame of a scene starts everything the scene built: the same load for every seed, not play.
    if (!sceneStarting_ && world.FrameCalls() > slowestCalls_) {
        slowestCalls_ = world.FrameCalls();
        slowestFrame_ = world.Clock().FrameCount();
    }
    // Must run before sceneIndex_ is updated further down: against the old index this is true just
    // on the frame where the change is first seen, and the test above then leaves the next frame
    // out of the slowest count.
    sceneStarting_ = world.Scenes().ActiveSceneIndex() != sceneIndex_;
    myGameManager* manager = myGameManager::Instance(world).Get();
    FirstPersonPlayer* player = manager != nullptr ? manager->firstPersonPlayer.Get() : nullptr;
    // Without a manager, or with one that holds no player, the combat kit's player is used
    // instead.
    if (player == nullptr) {
        player = CombatKit::Of(world).player.Get();
    }
    if (player != nullptr) {
        glm::vec3 at = player->transform().Position();
        Check(Finite(at), "check failed: the player's position is no number");
        // Finiteness is tested as well as the range, so that an endless value cannot pass where
        // the maximum is endless too.
        Check(std::isfinite(player->hitPoints) && player->hitPoints >= 0.0f &&
                  player->hitPoints <= player->maximumHitPoints,
              "check failed: the player's hit points are out of range");
        // The landing step has just put the player where the skydiver came down.
        if (landingSeen_) {
            // Lowered only once a player is there to read, so a landing seen while there is none
            // waits for a later frame.
            landingSeen_ = false;
            landedAt_ = PointOf(at);
        }
        // The first cause found stands for the rest of the match, so a player who stays dead is
        // not judged again each frame.
        if (!deathCause_ && player->IsDead()) {
            const WorldFloor* floor = WorldFloor::Instance(world).Get();
            const auto& blow = player->killingBlow;
            if (blow && blow->enemy) {
                // An enemy's blow is looked at before the place, so a player killed by an enemy is
                // never put down as a fall. Each type other than Dog counts as a soldier.
                deathCause_ = *blow->enemy == EnemyType::Dog ? "dog" : "soldier";
            } else if (floor != nullptr && floor->IsOutOfWorld(at)) {
                deathCause_ = "fall";
            } else {
                // Reached by elimination: no enemy struck the killing blow and the player is not
                // out of the world.
                deathCause_ = "zone";
            }
            deathAt_ = PointOf(at);
        }
    }
    if (world.Scenes().ActiveSceneIndex() != sceneIndex_) {
        sceneIndex_ = world.Scenes().ActiveSceneIndex();
        // The lookups are repeated only when the scene index changes. A scene without a spawner
        // leaves an empty Ref, and then the cleared test below is passed over.
        diver_ = SkyDiver::Instance(world);
        EnemySpawnerForBattleRoyale* spawner = world.FindObjectOfType<EnemySpawnerForBattleRoyale>();
        spawner_ = spawner != nullptr ? Ref<EnemySpawnerForBattleRoyale>(*spawner) : Ref<EnemySpawnerForBattleRoyale>();
    }
    // Cleared as the autoplay player sees it: every spawn point has had its enemy, and none is left standing.
    if (EnemySpawnerForBattleRoyale* spawner = spawner_.Get();
        spawner != nullptr && !clearedAt_ && !spawner->points.empty() &&
        spawner->count >= static_cast<int>(spawner->points.size())) {
        // The condition above keeps this search for the frames after the last spawn, until the
        // time is set. It also demands at least one spawn point, as otherwise a count of 0 against
        // 0 points would read as cleared.
        std::vector<EnemyDamage*> enemies;
        world.FindObjectsOfType(enemies);
        // True for an empty list too, so a map whose bodies have all been removed counts as
        // cleared.
        if (std::all_of(enemies.begin(), enemies.end(), [](const EnemyDamage* e) { return e->Dead(); })) {
            clearedAt_ = world.Clock().Time();
        }
    }
    if (SkyDiver* diver = diver_.Get()) {
        // Comes after the player's block so that a cause found there wins. A logged death before
        // any landing is the skydiver's, and its place is read from the diver because the player
        // has not landed.
        if (deathLogged_ && !landing_ && !deathCause_) {
            deathCause_ = "landing";
            deathAt_ = PointOf(diver->transform().Position());
        }
        Check(Finite(diver->transform().Position()), "check failed: the skydiver's position is no number");
    }
    // Lowered every frame, even without a diver, so that a logged death can only explain the frame
    // it was logged in.
    deathLogged_ = false;
    if (StatusBar* hud = StatusBar::instance(world).Get()) {
        // Copied, not added up, so the last number shown stays when the status bar is gone.
        headShots_ = hud->headShoot;
    }
    if (manager != nullptr && landing_) {
        // Stays null until the landing, then holds the highest area reached: stages 1, 2, 0 leave
        // 2.
        zoneStage_ = std::max(zoneStage_.value_or(0), manager->currentArea);
    }
    // A kill was counted: the enemies newly dead lie where they fell (their bodies stay a few seconds).
    if (killSeen_) {
        killSeen_ = false;
        std::vector<EnemyDamage*> enemies;
        world.FindObjectsOfType(enemies);
        for (EnemyDamage* enemy : enemies) {
            std::uint64_t id = enemy->gameObject().Id();
            // Bodies outlast the frame they fell in, so ids already recorded are skipped. If the
            // count goes from 1 to 3 while the first body still lies there, just the two new
            // places are added. The ids stay valid for comparison after the bodies are removed.
            if (enemy->Dead() && std::find(deadEnemies_.begin(), deadEnemies_.end(), id) == deadEnemies_.end()) {
                deadEnemies_.push_back(id);
                killPlaces_.push_back(PointOf(enemy->transform().Position()));
            }
        }
    }
}

void MatchReport::Finish(std::string_view reason, std::string_view outcome, double time, std::int64_t frames)
{
    reason_ = reason;
    outcome_ = outcome;
    time_ = time;
    frames_ = frames;
    // A failed check becomes the error text only when the run ended in error and Fail has not
    // already given one.
    if (reason == "error" && error_.empty()) {
        error_ = tripped_;
    }
}

void MatchReport::Fail(std::string_view why, double time, std::int64_t frames)
{
    // Set before Finish, which would otherwise fill the empty text from tripped_.
    error_ = why;
    Finish("error", {}, time, frames);
}

std::string MatchReport::Line(std::uint64_t seed, std::string_view level, std::string_view setsJson) const
{
    std::string out = "{\"seed\":" + std::to_string(seed) + ",\"level\":";
    Timeline::AppendJsonString(out, level);
    if (!setsJson.empty()) {
        out += ",\"set\":";
        // Appended as it stands, without quoting, so the caller must pass a complete JSON object.
        out += setsJson;
    }
    out += ",\"outcome\":";
    Timeline::AppendJsonString(out, outcome_.empty() ? "none" : outcome_);
    out += ",\"reason\":";
    Timeline::AppendJsonString(out, reason_);
    if (!error_.empty()) {
        out += ",\"error\":";
        Timeline::AppendJsonString(out, error_);
    }
    out += ",\"time\":";
    Timeline::AppendDouble(out, time_);
    out += ",\"frames\":" + std::to_string(frames_) + ",\"landing\":";
    if (landing_) {
        Timeline::AppendDouble(out, *landing_);
    } else {
        out += "null";
    }
    out += ",\"kills\":" + std::to_string(kills_) + ",\"pickups\":" + std::to_string(pickups_);
    out += ",\"head_shots\":" + std::to_string(headShots_) + ",\"loot_boxes\":" + std::to_string(lootBoxes_);
    out += ",\"zone_stage\":" + (zoneStage_ ? std::to_string(*zoneStage_) : std::string("null"));
    out += ",\"cleared_at\":";
    if (clearedAt_) {
        Timeline::AppendDouble(out, *clearedAt_);
    } else {
        out += "null";
    }
    out += ",\"landed_at\":";
    if (landedAt_) {
        AppendPoint(out, *landedAt_);
    } else {
        out += "null";
    }
    out += ",\"death\":";
    if (deathCause_) {
        out += "{\"cause\":";
        Timeline::AppendJsonString(out, *deathCause_);
        out += ",\"at\":";
        // deathAt_ means something only together with a cause; without one the whole member is
        // null.
        AppendPoint(out, deathAt_);
        out += "}";
    } else {
        out += "null";
    }
    out += ",\"kill_places\":[";
    for (std::size_t i = 0; i < killPlaces_.size(); ++i) {
        if (i > 0) {
            out += ",";
        }
        AppendPoint(out, killPlaces_[i]);
    }
    out += "],\"slowest_frame\":{\"frame\":" + std::to_string(slowestFrame_) +
           ",\"calls\":" + std::to_string(slowestCalls_) + "}}";
    return out;
}

std::string ErrorReportLine(std::uint64_t seed, std::string_view level, std::string_view why, std::string_view setsJson)
{
    std::string out = "{\"seed\":" + std::to_string(seed) + ",\"level\":";
    Timeline::AppendJsonString(out, level);
    if (!setsJson.empty()) {
        out += ",\"set\":";
        out += setsJson;
    }
    // Writes just the members MatchLineProblem demands of an error line; the counts and places may
    // be absent there.
    out += ",\"outcome\":\"none\",\"reason\":\"error\",\"error\":";
    Timeline::AppendJsonString(out, why);
    out += "}";
    return out;
}

namespace {

// Bounds of what a line can hold: a run lasts at most a day of unscaled time (and the game clock never runs
// faster than that) at up to 240 frames a second; a place is on or near the 400 m map.
constexpr double kMaxLineSeconds = 86400.0 + 1.0;
// One second more than a day at full rate: 86400 * 240 + 240 = 20,736,240 frames, matching the
// spare second in kMaxLineSeconds.
constexpr std::int64_t kMaxLineFrames = 86400LL * 240 + 240;
constexpr std::int64_t kMaxLineCount = 1'000'000'000;
constexpr double kMaxLineCoordinate = 1.0e6;

bool OneOf(const std::string& text, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

bool IsPoint(const JsonValue& value)
{
    // The size is tested first, so [1,2,3] and [] are refused before any element is read.
    if (!value.IsArray() || value.Elements().size() != 2) {
        return false;
    }
    return std::all_of(value.Elements().begin(), value.Elements().end(), [](const JsonValue& v) {
        std::optional<double> n = v.AsNumber();
        return n && std::isfinite(*n) && std::fabs(*n) <= kMaxLineCoordinate;
    });
}

bool IsNull(const JsonValue& value)
{
    return value.GetKind() == JsonValue::Kind::Null;
}

} // namespace

std::string MatchLineProblem(const JsonValue& line)
{
    if (!line.IsObject()) {
        return "not a JSON object";
    }
    const JsonValue* reasonValue = line.Find("reason");
    if (reasonValue == nullptr || reasonValue->AsString() == nullptr ||
        !OneOf(*reasonValue->AsString(),
               {"match-end", "cleared", "time", "error", "signal", "quit", "game-quit", "script-error", "closed"})) {
        return "\"reason\" is not one a run ends with";
    }
    // A match that could not be played has only its seed, level, outcome, reason and error text.
    bool failed = *reasonValue->AsString() == "error";
    // Gives the fault for one member, or an empty string. An error line may lack the member, but
    // one that is present is held to the same type and range as in any other line.
    auto field = [&](std::string_view name, auto&& valid) -> std::string {
        const JsonValue* value = line.Find(name);
        if (value == nullptr) {
            return failed ? std::string() : "no \"" + std::string(name) + "\"";
        }
        return valid(*value) ? std::string() : "\"" + std::string(name) + "\" is not of its type and range";
    };
    auto string = [](std::initializer_list<std::string_view> names) {
        // The copied initializer_list still refers to the caller's temporary array, which lives
        // until the end of the full expression. The predicate must therefore be used in the
        // statement that makes it, as the calls below do, and not be stored.
        return [names](const JsonValue& v) { return v.AsString() != nullptr && OneOf(*v.AsString(), names); };
    };
    auto count = [](std::int64_t most) {
        return [most](const JsonValue& v) {
            std::optional<std::int64_t> n = v.AsInteger();
            return n && *n >= 0 && *n <= most;
        };
    };
    auto seconds = [](const JsonValue& v) {
        std::optional<double> n = v.AsNumber();
        return n && std::isfinite(*n) && *n >= 0.0 && *n <= kMaxLineSeconds;
    };
    // Accepts a null value, not an absent member: field still reports a missing one unless the
    // line is an error line.
    auto orNull = [](auto valid) { return [valid](const JsonValue& v) { return IsNull(v) || valid(v); }; };
    auto point = [](const JsonValue& v) { return IsPoint(v); };
    auto death = [](const JsonValue& v) {
        const JsonValue* cause = v.Find("cause");
        const JsonValue* at = v.Find("at");
        return v.IsObject() && cause != nullptr && cause->AsString() != nullptr &&
               OneOf(*cause->AsString(), {"soldier", "dog", "zone", "fall", "landing"}) && at != nullptr &&
               IsPoint(*at);
    };
    auto places = [](const JsonValue& v) {
        return v.IsArray() && std::all_of(v.Elements().begin(), v.Elements().end(), IsPoint);
    };
    auto slowest = [count](const JsonValue& v) {
        const JsonValue* frame = v.Find("frame");
        const JsonValue* calls = v.Find("calls");
        return v.IsObject() && frame != nullptr && count(kMaxLineFrames)(*frame) && calls != nullptr &&
               count(std::numeric_limits<std::int64_t>::max())(*calls);
    };
    std::string problem;
    auto check = [&](std::string found) {
        // Every check below is still evaluated, but the first fault is the one kept, so the order
        // of the calls decides which is reported.
        if (problem.empty()) {
            problem = std::move(found);
        }
    };
    for (std::string_view name : {"level", "outcome"}) {
        // Asked for separately because field lets an error line leave members out, and these two
        // are required there as well.
        check(line.Find(name) == nullptr ? "no \"" + std::string(name) + "\"" : std::string());
    }
    check(field("level", string({"battle-royale", "campaign"})));
    check(field("outcome", string({"victory", "defeat", "none"})));
    if (failed) {
        check(line.Find("error") != nullptr && line.Find("error")->AsString() != nullptr
                  ? std::string()
                  : "an error line without its \"error\" text");
    }
    check(field("time", seconds));
    check(field("frames", count(kMaxLineFrames)));
    check(field("landing", orNull(seconds)));
    for (std::string_view name : {"kills", "pickups", "head_shots", "loot_boxes"}) {
        check(field(name, count(kMaxLineCount)));
    }
    check(field("zone_stage", orNull(count(kMaxLineCount))));
    check(field("cleared_at", orNull(seconds)));
    // The tunable values of a sweep's or --set's match: an object of finite numbers, absent for none.
    if (const JsonValue* set = line.Find("set"); set != nullptr) {
        // An empty object passes; null does not, since a match without such values leaves the
        // member out.
        bool numbers = set->IsObject() && std::all_of(set->Members().begin(), set->Members().end(), [](const auto& m) {
                           std::optional<double> n = m.second.AsNumber();
                           return n && std::isfinite(*n);
                       });
        check(numbers ? std::string() : "\"set\" is not an object of numbers");
    }
    check(field("landed_at", orNull(point)));
    check(field("death", orNull(death)));
    check(field("kill_places", places));
    check(field("slowest_frame", slowest));
    return problem;
}

std::optional<std::uint64_t> SeedOfLine(std::string_view line)
{
    std::string why;
    std::optional<JsonValue> value = JsonValue::Parse(line, why);
    // The parser settles that the line is an object with a number as its seed; only the value
    // itself is then read from the text.
    const JsonValue* seed = value && value->IsObject() ? value->Find("seed") : nullptr;
    if (seed == nullptr || !seed->AsNumber()) {
        return std::nullopt;
    }
    constexpr std::string_view kKey = "\"seed\"";
    std::size_t at = line.find(kKey);
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    // Steps over the colon and any blanks. In {"seed":42,"level":... the key is at 1 and 6 long,
    // so the search starts at 7 and stops at the 4 of 42.
    at = line.find_first_not_of(" \t\r\n:", at + kKey.size());
    if (at == std::string_view::npos) {
        return std::nullopt;
    }
    std::uint64_t number = 0;
    // Reading into an unsigned 64-bit number keeps large seeds exact: 18446744073709551615 is read
    // whole, while one more overflows and gives nothing.
    auto [ptr, ec] = std::from_chars(line.data() + at, line.data() + line.size(), number);
    // Digits only, up to the member's end: "1.5", "1e3" and "-1" are no seed.
    if (ec != std::errc{} || ptr == line.data() + line.size() ||
        std::string_view(",} \t\r\n").find(*ptr) == std::string_view::npos) {
        return std::nullopt;
    }
    return number;
}

} // namespace dz::app
