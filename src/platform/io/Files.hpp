#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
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
// Reads all of file, which comes from outside (a user's script, a shard's lines), into out when it holds at most
// maxBytes. Only a regular file or a pipe is read: a folder, a device (/dev/zero has no end) or a socket is Failed.
// A pipe with no writer yet waits for one; a signal ends that wait when stop then holds a signal number.
ReadFileResult ReadInputFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out,
                             std::string& why, const std::atomic<int>* stop = nullptr);

// Whether an output file can be written at file, checked before the work that makes it: not a folder, in a
// folder that exists and takes new files (for a regular file or a new name), or itself writable (a device, a pipe).
bool CheckOutputFile(const std::filesystem::path& file, std::string& why);

// Whether a and b name the same file (the same existing file, or the same new name).
bool SameOutputFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Writes a whole output file. A regular file (or a new name) is replaced by a rename from a new file beside it,
// so a failed write leaves the old content; a symbolic link is followed and the rule applied to what it names.
// Anything else (a device, a pipe) is written in place, never replaced, and a failed or short write says so.
bool WriteOutputFile(const std::filesystem::path& file, std::string_view bytes, std::string& why);

// 0 or an errno. Never replaces an existing target, even one that appeared after the caller looked.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to);

// A broken file of the player's is set aside as file + kSetAsideSuffix, or that + "-N" for the first free N. The
// name comes from the names alone (no clock, no process id): a player or a test knows it in advance, and two
// runs that meet the same broken file name it alike.
inline constexpr std::string_view kSetAsideSuffix = ".unreadable";

// Renames file to its set-aside name, never over an existing file. companions are the suffixes of files that
// belong with file (a database's "-wal" and "-shm"): a name is free only when it is free with each of them too,
// and each companion that exists moves along, to the new name + its suffix, so the pair stays one. Returns the
// new path, or nothing (with why) when file could not be moved or a companion could not follow it.
std::optional<std::filesystem::path> SetFileAside(const std::filesystem::path& file, std::string& why,
                                                  std::span<const std::string_view> companions = {});

} // namespace dz
