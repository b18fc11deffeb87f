#include "app/MatchReport.hpp"

#include "platform/trace/Timeline.hpp"

#include <charconv>
#include <cstdlib>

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
    std::string number(line.substr(kStart.size(), line.find(',') - kStart.size()));
    char* end = nullptr;
    double t = std::strtod(number.c_str(), &end);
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
    std::string_view rest = line.substr(at + kKey.size());
    return rest.substr(0, rest.find('"'));
}

} // namespace

void MatchReport::Observe(std::string_view line)
{
    // The safe areas come up when the player touches the ground: the landing.
    if (!landing_ && Has(line, "\"ev\":\"active\",\"obj\":\"SafeAreas\"") && Has(line, "\"value\":true")) {
        landing_ = TimeOf(line);
    } else if (Has(line, "\"ev\":\"text\",\"obj\":\"KilledEnemyText\"")) {
        std::string_view value = StringValue(line);
        int kills = 0;
        if (std::from_chars(value.data(), value.data() + value.size(), kills).ec == std::errc{}) {
            kills_ = kills;
        }
    } else if (Has(line, "\"ev\":\"log\"") && Has(line, "\"text\":\"Picked up ")) {
        ++pickups_;
    }
}

void MatchReport::Finish(std::string_view reason, std::string_view outcome, double time, std::int64_t frames)
{
    reason_ = reason;
    outcome_ = outcome;
    time_ = time;
    frames_ = frames;
}

std::string MatchReport::Line(std::uint64_t seed, std::string_view level) const
{
    std::string out = "{\"seed\":" + std::to_string(seed) + ",\"level\":";
    Timeline::AppendJsonString(out, level);
    out += ",\"outcome\":";
    Timeline::AppendJsonString(out, outcome_.empty() ? "none" : outcome_);
    out += ",\"reason\":";
    Timeline::AppendJsonString(out, reason_);
    out += ",\"time\":";
    Timeline::AppendDouble(out, time_);
    out += ",\"frames\":" + std::to_string(frames_) + ",\"landing\":";
    if (landing_) {
        Timeline::AppendDouble(out, *landing_);
    } else {
        out += "null";
    }
    out += ",\"kills\":" + std::to_string(kills_) + ",\"pickups\":" + std::to_string(pickups_) + "}";
    return out;
}

std::string ErrorReportLine(std::uint64_t seed, std::string_view level, std::string_view why)
{
    std::string out = "{\"seed\":" + std::to_string(seed) + ",\"level\":";
    Timeline::AppendJsonString(out, level);
    out += ",\"outcome\":\"none\",\"reason\":\"error\",\"error\":";
    Timeline::AppendJsonString(out, why);
    out += "}";
    return out;
}

} // namespace dz::app
