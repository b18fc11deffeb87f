#pragma once

#include <iosfwd>
#include <string>

namespace dz::app {

// `dropzone tunables [--level L] [--json]`: every tunable value (those acting on level L when it is given) with
// its default, range and what it is, as a table or one JSON array.
int RunTunables(const std::string& level, bool json, std::ostream& out);

} // namespace dz::app
