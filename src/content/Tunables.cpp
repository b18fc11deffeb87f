/*
 * Gathers the balance numbers of the level tables into one list and checks values given in their
 * place. Tunables() builds the list on first use, and FindTunable looks names up in it. A
 * NAME=VALUE text goes through ParseTunableSet, which checks it alone, while CheckTunableSets
 * checks the sets together against a level and the paired limits. LevelSettings holds one World's
 * sets, and its Get answers with the set value or, without one, the table value the caller passes
 * in.
 */
#include "content/Tunables.hpp"

#include "content/TunableTables.hpp"
#include "platform/trace/Timeline.hpp"

#include <charconv>
#include <cmath>
#include <iterator>

namespace dz::content {

namespace {

std::string Number(double value)
{
    std::string out;
    Timeline::AppendDouble(out, value);
    return out;
}

// The pairs of limits whose lower one must not be above the upper one.
struct LimitPair {
    const char* low;
    const char* high;
};
constexpr LimitPair kLimitPairs[] = {
    {"spawner.min_pause", "spawner.max_pause"},       {"lootbox.money.min", "lootbox.money.max"},
    {"lootbox.grenades.min", "lootbox.grenades.max"}, {"lootbox.health.min", "lootbox.health.max"},
    {"lootbox.ammo.min", "lootbox.ammo.max"},
};

// The value a run would have for name: the given set if there is one, else the table's own. A
// limit pair is therefore checked even when only one side is set.
double ValueIn(const std::vector<TunableSet>& sets, const char* name)
{
    for (const TunableSet& set : sets) {
        if (set.name == name) {
            return set.value;
        }
    }
    const Tunable* row = FindTunable(name);
    return row != nullptr ? row->value : 0.0;
}

// The tables hold floats: 0.3f is written 0.3, as the table's author wrote it, not 0.30000001192092896.
double AsWritten(double value)
{
    char text[32];
    auto [end, ec] = std::to_chars(std::begin(text), std::end(text), static_cast<float>(value));
    double out = value;
    std::from_chars(std::begin(text), end, out);
    return out;
}

} // namespace

const std::vector<Tunable>& Tunables()
{
    // Made once from the constant tables and never changed.
    static const std::vector<Tunable> rows = [] {
        std::vector<Tunable> all;
        AddLevelPartsTunables(all);
        AddBattleRoyaleTunables(all);
        AddLootBoxTunables(all);
        AddCampaignTunables(all);
        for (Tunable& row : all) {
            row.value = AsWritten(row.value);
            row.min = AsWritten(row.min);
            row.max = AsWritten(row.max);
        }
        return all;
    }();
    return rows;
}

// The pointer stays good for the rest of the program, because the list is static and const. Names
// match exactly; null means there is no such row.
const Tunable* FindTunable(std::string_view name)
{
    for (const Tunable& row : Tunables()) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Writes out only after every check has passed, so a refused text leaves it as it was.
std::string ParseTunableSet(std::string_view text, TunableSet& out)
{
    // The first equals sign splits the text: "a=b=c" gives the name "a" and the value "b=c", which
    // then fails as a number.
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return "a set is NAME=VALUE, not \"" + std::string(text) + "\"";
    }
    std::string name(text.substr(0, equals));
    std::string_view valueText = text.substr(equals + 1);
    const Tunable* row = FindTunable(name);
    if (row == nullptr) {
        return "no tunable is named \"" + name + "\" (dropzone tunables lists them)";
    }
    double value = 0.0;
    const char* end = valueText.data() + valueText.size();
    auto [ptr, ec] = std::from_chars(valueText.data(), end, value);
    // The whole text must be used up, so "4x" is refused. from_chars also reads "inf" and "nan",
    // which would otherwise reach the range check, and a NaN passes both of its comparisons.
    if (valueText.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return name + ": \"" + std::string(valueText) + "\" is not a number";
    }
    if (row->whole && value != std::floor(value)) {
        return name + ": " + std::string(valueText) + " is not a whole number";
    }
    if (value < row->min || value > row->max) {
        return name + ": " + std::string(valueText) + " is out of its range, " + Number(row->min) + " to " +
               Number(row->max);
    }
    out.name = std::move(name);
    out.value = value;
    return {};
}

std::string CheckTunableSets(const std::vector<TunableSet>& sets, std::string_view level)
{
    for (std::size_t i = 0; i < sets.size(); ++i) {
        // Looks only at earlier sets, so a set is never compared with itself.
        for (std::size_t j = 0; j < i; ++j) {
            if (sets[j].name == sets[i].name) {
                return sets[i].name + " is given twice";
            }
        }
        const Tunable* row = FindTunable(sets[i].name);
        if (row == nullptr) {
            return "no tunable is named \"" + sets[i].name + "\" (dropzone tunables lists them)";
        }
        // A level text other than these two, the empty one included, skips this test.
        if ((level == "battle-royale" && !row->battleRoyale) || (level == "campaign" && !row->campaign)) {
            return sets[i].name + " does not act on the " + std::string(level) + " level";
        }
    }
    for (const LimitPair& pair : kLimitPairs) {
        double low = ValueIn(sets, pair.low);
        double high = ValueIn(sets, pair.high);
        // Equal limits are allowed.
        if (low > high) {
            return std::string(pair.low) + " (" + Number(low) + ") is above " + pair.high + " (" + Number(high) + ")";
        }
    }
    return {};
}

std::string SetsJson(const std::vector<TunableSet>& sets)
{
    std::string out = "{";
    for (std::size_t i = 0; i < sets.size(); ++i) {
        if (i > 0) {
            out += ",";
        }
        Timeline::AppendJsonString(out, sets[i].name);
        out += ":";
        Timeline::AppendDouble(out, sets[i].value);
    }
    out += "}";
    return out;
}

// Adds the service on the first call for a World; later calls return that same one.
LevelSettings& LevelSettings::Of(World& world)
{
    if (auto* settings = world.GetService<LevelSettings>()) {
        return *settings;
    }
    return world.AddService<LevelSettings>();
}

// The type of tableValue picks the overload, so a caller passes a float for a float and an int for
// an int.
float LevelSettings::Get(std::string_view name, float tableValue) const
{
    for (const TunableSet& set : sets) {
        if (set.name == name) {
            return static_cast<float>(set.value);
        }
    }
    return tableValue;
}

int LevelSettings::Get(std::string_view name, int tableValue) const
{
    for (const TunableSet& set : sets) {
        if (set.name == name) {
            // The cast drops any fraction. ParseTunableSet lets only whole numbers through for
            // rows marked whole, so nothing is lost for those.
            return static_cast<int>(set.value);
        }
    }
    return tableValue;
}

} // namespace dz::content
