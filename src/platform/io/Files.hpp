#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dz {

// File services for the player's own files (progress, saves): whole-file reads with a size bound, replacement
// that a crash or a full disk cannot leave half-written, and setting a broken file aside without replacing
// anything. Plain functions: they hold no state, so any World or thread may call them.

bool PathExists(const std::filesystem::path& path);

enum class ReadFileResult { Ok, Missing, TooLarge, Failed };

// Reads all of file into out when it holds at most maxBytes; why says what went wrong otherwise. Anything but a
// regular file (a FIFO, a device, a folder) fails at once, without waiting on it or reading from it.
ReadFileResult ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                             std::string& why);

// Writes bytes to a new file next to file (a name of its own, made exclusively, so writers never share one), flushes it
// to the disk, renames it over file and flushes the folder. Whatever happens on the way (a kill, a full disk, a power
// cut), file then holds either its old content or the new one in full. On failure file is untouched and why says what
// went wrong. Without durable, nothing is flushed: a kill still leaves the old or the new content in full, a power cut
// may not.
bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view bytes, std::string& why,
                           bool durable = true);

// Removes the new files that writers of file left behind when they were killed before their rename. Only for a
// caller that holds the lock every writer of file takes (see FileLock): a write under way would lose its file.
void RemoveUnfinishedWrites(const std::filesystem::path& file);

// 0 or an errno. Never replaces an existing target, even one that appeared after the caller looked.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames file to file + suffix, or file + suffix + "-N" for the first free N, never over an existing file.
// Returns the new path, or nothing (with why) when the file could not be moved.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string_view suffix,
                                                  std::string& why);

} // namespace dz
