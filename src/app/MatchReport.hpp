#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dz {
class JsonValue;
}

namespace dz::app {

// What one match came to, in one JSON line: read off the match's timeline as it is written, so that it says
// what a player watching would have seen, and built the same way by `simulate --report` and by `batch`.
class MatchReport {
  public:
    // Each timeline line, in order.
    void Observe(std::string_view line);
    // The run's end: why it stopped ("match-end", "time", ...), the panel's outcome (empty unless match-end),
    // the game time and the frames played.
    void Finish(std::string_view reason, std::string_view outcome, double time, std::int64_t frames);

    // {"seed":..,"level":..,"outcome":..,"reason":..,"time":..,"frames":..,"landing":..|null,"kills":..,
    //  "pickups":..}
    std::string Line(std::uint64_t seed, std::string_view level) const;

  private:
    std::optional<double> landing_;
    int kills_ = 0;
    int pickups_ = 0;
    std::string reason_ = "time";
    std::string outcome_;
    double time_ = 0.0;
    std::int64_t frames_ = 0;
};

// The line of a match that could not be played: thrown, or the run failed.
std::string ErrorReportLine(std::uint64_t seed, std::string_view level, std::string_view why);

} // namespace dz::app
