/*
 * Lists the tunable values as an aligned table or as one JSON array. One loop over the rows serves
 * both forms: it drops the rows that do not act on the given level, then formats the rest, with
 * the same number text in both.
 */
#include "app/Tunables.hpp"

#include "app/Simulate.hpp"
#include "content/Tunables.hpp"
#include "platform/trace/Timeline.hpp"

#include <iomanip>
#include <ostream>

namespace dz::app {

namespace {

std::string Number(double v)
{
    std::string out;
    Timeline::AppendDouble(out, v);
    return out;
}

// A row that is not for battle royale reads "campaign", whatever its campaign flag says.
std::string Levels(const content::Tunable& row)
{
    if (row.battleRoyale && row.campaign) {
        return "both";
    }
    return row.battleRoyale ? "battle-royale" : "campaign";
}

} // namespace

int RunTunables(const std::string& level, bool json, std::ostream& out)
{
    bool first = true;
    if (json) {
        out << "[";
    } else {
        out << std::left << std::setw(31) << "name" << std::setw(10) << "default" << std::setw(16) << "range"
            << std::setw(15) << "levels"
            << "what\n";
    }
    for (const content::Tunable& row : content::Tunables()) {
        // Only these two names filter; an empty or unknown level lets every row through.
        if ((level == "battle-royale" && !row.battleRoyale) || (level == "campaign" && !row.campaign)) {
            continue;
        }
        if (json) {
            std::string line = first ? "" : ",";
            line += "{\"name\":";
            Timeline::AppendJsonString(line, row.name);
            line += ",\"default\":" + Number(row.value) + ",\"min\":" + Number(row.min) +
                    ",\"max\":" + Number(row.max) + ",\"whole\":" + (row.whole ? "true" : "false") + ",\"levels\":";
            Timeline::AppendJsonString(line, Levels(row));
            line += ",\"what\":";
            Timeline::AppendJsonString(line, row.what);
            line += "}";
            out << line;
        } else {
            // setw holds for one output only, so the range is joined into a single string to be
            // padded as one column.
            out << std::left << std::setw(31) << row.name << std::setw(10) << Number(row.value) << std::setw(16)
                << (Number(row.min) + " to " + Number(row.max)) << std::setw(15) << Levels(row) << row.what
                << (row.whole ? " (whole)" : "") << "\n";
        }
        // Cleared only after a row is printed, so skipped rows leave no leading comma in the
        // array.
        first = false;
    }
    if (json) {
        out << "]\n";
    }
    return kExitOk;
}

} // namespace dz::app
