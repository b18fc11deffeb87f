#pragma once

#include "progression/AchievementsData.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// The byte form of the achievements progress file: a JSON array with one object per definition, in definition
// order, each with "current" (integer), "isCompleted" and "isRewadCollect" (true or false). Plain functions, so
// the reader can be fuzzed on its own.
std::string WriteProgressFile(const std::vector<ItemValue>& records);

// The records of a file, or nothing with why when it is not one of ours: not JSON, not an array of such
// objects, a field missing or of the wrong type, a count outside 32 bits. Unknown members are ignored.
std::optional<std::vector<ItemValue>> ReadProgressFile(std::string_view text, std::string& why);

} // namespace dz
