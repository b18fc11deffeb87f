#pragma once

#include <cstdint>
#include <iosfwd>

namespace dz::app {

// `dropzone demo`: a small scene played for a few seconds, its timeline written to out.
int RunDemo(std::ostream& out, std::uint64_t seed, double seconds, int fps);

} // namespace dz::app
