#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace dz {
class Log;
}

// How the program shows outside input and the game's log in its messages on stderr.
namespace dz::app {

// Input echoed in a message is cut to this many bytes, so that a stray binary file gives one short line.
inline constexpr std::size_t kQuotedMax = 60;

// Text from outside as 'text': control bytes, quotes and backslashes escaped (\n, \t, \x1b, \'), cut after
// kQuotedMax bytes with "..." so that a message is one readable line whatever it quotes.
std::string Quoted(std::string_view text);

// The log's lines as "[level] text", one a line.
void PrintLog(const Log& log, std::ostream& out);

} // namespace dz::app
