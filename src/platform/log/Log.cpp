/*
 * Sends a line through Write to up to three places: stderr if echo is on, a bounded capture, and
 * the timeline. Contains and Count search only the capture, so a line that has dropped out of it
 * is no longer found.
 */
#include "platform/log/Log.hpp"

#include "platform/trace/Timeline.hpp"

#include <algorithm>
#include <spdlog/logger.h>
#include <spdlog/sinks/stdout_sinks.h>

namespace dz {

std::string_view LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

Log::Log(Timeline& timeline) : timeline_(&timeline)
{
    // Not registered with spdlog's global registry: every World has its own.
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_st>();
    stderrLogger_ = std::make_shared<spdlog::logger>("dropzone", std::move(sink));
    stderrLogger_->set_pattern("[%l] %v");
}

Log::~Log() = default;

void Log::Write(LogLevel level, std::string_view text)
{
    if (echo_) {
        switch (level) {
        // The text goes in as an argument, not as the format string, so braces in it print as they
        // are.
        case LogLevel::Info: stderrLogger_->info("{}", text); break;
        case LogLevel::Warning: stderrLogger_->warn("{}", text); break;
        case LogLevel::Error: stderrLogger_->error("{}", text); break;
        }
    }
    // The oldest line goes first to make room; written_ still counts it.
    if (lines_.size() >= kCaptureLimit) {
        lines_.pop_front();
    }
    lines_.push_back(LogLine{level, std::string(text)});
    ++written_;
    timeline_->Record("log").Str("level", LogLevelName(level)).Str("text", text);
}

bool Log::Contains(std::string_view text) const
{
    // Matches whole lines, not parts of them.
    return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; });
}

std::size_t Log::Count(std::string_view text) const
{
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

} // namespace dz
