#pragma once

#include "content/Tunables.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace dz::app {

// One tunable's values for `batch --sweep NAME=V1,V2,...`, in the order given.
struct Sweep {
    std::string name;
    std::vector<double> values;
};

// Reads NAME=V1,V2,... and checks every value as --set does; empty when good, else what is wrong.
std::string ParseSweep(std::string_view text, Sweep& out);

// Every combination of the sweeps' values, the first sweep's values changing slowest and each in its given order,
// each after the fixed sets: the first combination (every sweep's first value) is the base. With no sweeps, one
// combination of the fixed sets alone.
std::vector<std::vector<content::TunableSet>> Combinations(const std::vector<content::TunableSet>& fixed,
                                                           const std::vector<Sweep>& sweeps);

} // namespace dz::app
