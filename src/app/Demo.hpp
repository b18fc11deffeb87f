#pragma once

#include <cstdint>
#include <iosfwd>

namespace dz::app {

// `dropzone demo`: a small scene played for a few seconds, its timeline written to out. Exits as simulate does
// when the timeline cannot be written in full.
int RunDemo(std::ostream& out, std::ostream& err, std::uint64_t seed, double seconds, int fps);

} // namespace dz::app
