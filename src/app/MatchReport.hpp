#pragma once

#include "platform/core/Ref.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {
class EnemySpawnerForBattleRoyale;
class JsonValue;
class SkyDiver;
class World;
} // namespace dz

namespace dz::app {

// A place on the level's map seen from above: world x and z.
struct MapPoint {
    double x = 0.0;
    double z = 0.0;
};

// What one match came to, in one JSON line: read off the match's timeline as it is written and off the World
// after each frame, so that it says what a player watching would have seen, and built the same way by
// `simulate --report` and by `batch`.
class MatchReport {
  public:
    // Each timeline line, in order.
    void Observe(std::string_view line);
    // After each frame, once its timeline lines have been observed: the places and counts the timeline does not
    // carry, and the checks that say the match has gone wrong.
    void AfterFrame(World& world);
    // The game time at which every enemy of the battle royale had been spawned and none was left alive: from
    // then on nothing happens on the map. None before that, and never in the campaign.
    const std::optional<double>& ClearedAt() const { return clearedAt_; }
    // The text of the first check that failed (a position or hit points that are no number), or empty.
    const std::string& Tripped() const { return tripped_; }
    // The run's end: why it stopped ("match-end", "time", "error", ...), the panel's outcome (empty unless
    // match-end), the game time and the frames played.
    void Finish(std::string_view reason, std::string_view outcome, double time, std::int64_t frames);
    // A run that threw: it ends with reason "error" and the text.
    void Fail(std::string_view why, double time, std::int64_t frames);

    // {"seed":..,"level":..,["set":{NAME:VALUE,..},]"outcome":..,"reason":..,["error":..,]"time":..,"frames":..,"landing":..|null,
    //  "kills":..,"pickups":..,"head_shots":..,"loot_boxes":..,"zone_stage":..|null,"cleared_at":..|null,
    //  "landed_at":[x,z]|null,
    //  "death":{"cause":..,"at":[x,z]}|null,"kill_places":[[x,z],..],"slowest_frame":{"frame":..,"calls":..}}
    // setsJson is the object of the tunable values the match was played with ("" for none: no "set").
    std::string Line(std::uint64_t seed, std::string_view level, std::string_view setsJson = {}) const;

  private:
    void Check(bool ok, std::string_view what);

    std::optional<double> landing_;
    bool landingSeen_ = false;
    std::optional<MapPoint> landedAt_;
    int kills_ = 0;
    bool killSeen_ = false;
    int pickups_ = 0;
    int headShots_ = 0;
    int lootBoxes_ = 0;
    std::optional<int> zoneStage_;
    bool deathLogged_ = false;
    std::optional<std::string> deathCause_;
    MapPoint deathAt_;
    std::vector<MapPoint> killPlaces_;
    std::vector<std::uint64_t> deadEnemies_;
    // Looked up once a scene: a level without one would otherwise be searched for it every frame.
    Ref<SkyDiver> diver_;
    Ref<EnemySpawnerForBattleRoyale> spawner_;
    std::optional<double> clearedAt_;
    int sceneIndex_ = -1;
    bool sceneStarting_ = false;
    std::int64_t slowestFrame_ = 0;
    std::uint64_t slowestCalls_ = 0;
    std::string tripped_;
    std::string reason_ = "time";
    std::string error_;
    std::string outcome_;
    double time_ = 0.0;
    std::int64_t frames_ = 0;
};

// What is wrong with a match line read back (for `batch merge`): empty when it is a line batch writes, every
// field of its type and in its range (finite numbers, counts not below 0); else the first fault, naming the field.
std::string MatchLineProblem(const JsonValue& line);

// The line of a match that could not be played: thrown, or the run failed.
std::string ErrorReportLine(std::uint64_t seed, std::string_view level, std::string_view why,
                            std::string_view setsJson = {});

// The seed of a match line, read from its text: a JSON number above the signed 64-bit range reads as a fraction
// in the parser, so the digits are taken as they are. Nothing when the line is no JSON object with a whole
// "seed" from 0 to 2^64-1.
std::optional<std::uint64_t> SeedOfLine(std::string_view line);

} // namespace dz::app
