/*
 * Turns sweep text into a name with its numbers, then multiplies sweeps out into the lists of
 * tunable values to play, one list per combination.
 */
#include "app/Sweep.hpp"

namespace dz::app {

std::string ParseSweep(std::string_view text, Sweep& out)
{
    std::size_t equals = text.find('=');
    if (equals == std::string_view::npos || equals == 0 || equals + 1 == text.size()) {
        return "a sweep is NAME=V1,V2,..., not \"" + std::string(text) + "\"";
    }
    Sweep sweep;
    sweep.name = std::string(text.substr(0, equals));
    std::string_view rest = text.substr(equals + 1);
    for (;;) {
        std::size_t comma = rest.find(',');
        std::string_view value = rest.substr(0, comma);
        content::TunableSet set;
        // Each value goes through the single-set parser as NAME=VALUE, so the empty piece in
        // "a=1,,2" reaches it as "a=".
        if (std::string why = content::ParseTunableSet(sweep.name + "=" + std::string(value), set); !why.empty()) {
            return why;
        }
        // Repeats are found by parsed number, not by spelling.
        for (double seen : sweep.values) {
            if (seen == set.value) {
                return sweep.name + ": " + std::string(value) + " is given twice";
            }
        }
        sweep.values.push_back(set.value);
        if (comma == std::string_view::npos) {
            break;
        }
        rest = rest.substr(comma + 1);
    }
    // out is written only here, so a failed parse leaves it untouched.
    out = std::move(sweep);
    return {};
}

std::vector<std::vector<content::TunableSet>> Combinations(const std::vector<content::TunableSet>& fixed,
                                                           const std::vector<Sweep>& sweeps)
{
    std::vector<std::vector<content::TunableSet>> all = {fixed};
    for (const Sweep& sweep : sweeps) {
        std::vector<std::vector<content::TunableSet>> longer;
        // Sweeps A=1,2 and B=3,4 give (1,3), (1,4), (2,3), (2,4); a sweep without values would
        // leave no combination.
        for (const std::vector<content::TunableSet>& start : all) {
            for (double value : sweep.values) {
                std::vector<content::TunableSet> one = start;
                one.push_back({sweep.name, value});
                longer.push_back(std::move(one));
            }
        }
        all = std::move(longer);
    }
    return all;
}

} // namespace dz::app
