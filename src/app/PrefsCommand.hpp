#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace dz {

constexpr int kPrefsExitOk = 0;
constexpr int kPrefsExitAbsent = 1;
constexpr int kPrefsExitUsage = 2;
constexpr int kPrefsExitStoreFailed = 3;

// `dropzone prefs ...`: list | get KEY | set KEY int|float|string VALUE | delete KEY, on the preference store in
// dataFolder. Log lines go to err. Input is checked in full before the store is opened, so a bad command leaves
// the data folder as it was.
// How many of args the command they start takes (its word and its operands, as many as there are); all of
// them when the first is no command.
std::size_t PrefsCommandWords(const std::vector<std::string>& args);

int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataFolder, std::ostream& out,
                    std::ostream& err);

} // namespace dz
