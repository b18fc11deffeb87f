#pragma once

#include "platform/core/World.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace dz::content {

// One number of the level tables that a designer balances: its dotted name, the table's own value, the range a
// value may take, whether it is a whole number, and the levels it acts on. The list is made from the tables the
// levels are built from, so a default here is always the value a level is built with.
struct Tunable {
    std::string name;
    double value = 0.0;
    double min = 0.0;
    double max = 0.0;
    bool whole = false;
    bool battleRoyale = true;
    bool campaign = true;
    std::string what;
};

// Every tunable, in the order of the tables: weapons, enemies, the player, the battle royale's spawner, zone,
// pickups and loot boxes, then the campaign's guards.
const std::vector<Tunable>& Tunables();
const Tunable* FindTunable(std::string_view name);

// A value given for a tunable: NAME=VALUE.
struct TunableSet {
    std::string name;
    double value = 0.0;
    bool operator==(const TunableSet&) const = default;
};

// Reads NAME=VALUE and checks it against the list: an empty text when it is good, else what is wrong, naming it.
std::string ParseTunableSet(std::string_view text, TunableSet& out);
// What is wrong with these sets taken together for a run of level (empty: any level), or empty: a name given
// twice, a name that does not act on the level, a lower limit above its upper one.
std::string CheckTunableSets(const std::vector<TunableSet>& sets, std::string_view level);
// The sets as one JSON object, in the order given: {"enemy.soldier.damage":4}.
std::string SetsJson(const std::vector<TunableSet>& sets);

// The values one World's levels are built with in place of the tables' own (from --set). Owned by the World,
// read by the level builders and the templates as they are copied.
struct LevelSettings : WorldService {
    static LevelSettings& Of(World& world);

    std::vector<TunableSet> sets;

    float Get(std::string_view name, float tableValue) const;
    int Get(std::string_view name, int tableValue) const;
};

} // namespace dz::content
