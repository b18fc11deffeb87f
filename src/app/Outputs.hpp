#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace dz::app {

// The most a file read from outside may hold: an input script (a long session recorded in the window is a few
// hundred kilobytes) and one shard's match lines for `batch merge` (about 300 bytes a match).
inline constexpr std::size_t kMaxScriptBytes = std::size_t{16} << 20;
inline constexpr std::size_t kMaxShardBytes = std::size_t{256} << 20;

// One output a command was asked to write: its option and the file, if given.
struct OutputFile {
    std::string_view option;
    const std::optional<std::filesystem::path>* file;
};

// Checks every output before the first frame or match: each can be written (see CheckOutputFile), and no two
// name the same file. Says which and why on err ("command: --out 'x' is a folder") and returns false otherwise.
bool CheckOutputs(std::string_view command, std::initializer_list<OutputFile> outputs, std::ostream& err);

// Flushes stdout's stream once a command has printed what it prints; false (with a line on err) when it could not
// be written in full (a full disk, a closed pipe).
bool FlushedStdout(std::string_view command, std::ostream& out, std::ostream& err);

} // namespace dz::app
