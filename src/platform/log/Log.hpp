#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>

namespace spdlog {
class logger;
}

namespace dz {

class Timeline;

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// The platform's plain line log of one World: to stderr (through spdlog), to an in-memory capture that
// tests read, and to the timeline as "log" events.
class Log {
  public:
    static constexpr std::size_t kCaptureLimit = 20000;

    explicit Log(Timeline& timeline);
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }
    void Write(LogLevel level, std::string_view text);

    // stderr echo; tests and the simulator's batch runs turn it off.
    void SetEcho(bool echo) { echo_ = echo; }

    const std::deque<LogLine>& Lines() const { return lines_; }
    // Lines written since the log began, also those the capture has dropped; a reader keeps its place with it.
    std::uint64_t Written() const { return written_; }
    bool Contains(std::string_view text) const;
    std::size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

  private:
    Timeline* timeline_;
    std::shared_ptr<spdlog::logger> stderrLogger_;
    std::deque<LogLine> lines_;
    std::uint64_t written_ = 0;
    bool echo_ = true;
};

} // namespace dz
