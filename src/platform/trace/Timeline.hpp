#pragma once

#include "platform/trace/TraceClock.hpp"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace dz {

// The timeline of observable events: one JSON object a line, keys "t", "rt", "f", "ev" first, then the
// event's own fields in the order they are added. Owned by the World; the program's output and the tests'
// window. With no sink attached recording costs one branch.
class Timeline {
  public:
    class Event;

    explicit Timeline(const TraceClock& clock) : clock_(&clock) {}
    Timeline(const Timeline&) = delete;
    Timeline& operator=(const Timeline&) = delete;

    void ToMemory();
    void ToStream(std::ostream& out);
    bool ToFile(const std::filesystem::path& file);
    void Detach();
    bool Enabled() const { return sink_ != Sink::None; }

    // Starts an event of kind ev; fields are added to the returned builder, which writes the line when it ends.
    Event Record(std::string_view ev);

    const std::vector<std::string>& Lines() const { return lines_; }
    void ClearLines() { lines_.clear(); }
    void Flush();

    static void AppendJsonString(std::string& out, std::string_view text);
    static void AppendFloat(std::string& out, float value);
    static void AppendDouble(std::string& out, double value);

  private:
    enum class Sink { None, Memory, Stream, File };
    void Commit(std::string& line);

    const TraceClock* clock_;
    Sink sink_ = Sink::None;
    std::ostream* stream_ = nullptr;
    std::ofstream file_;
    std::vector<std::string> lines_;
    std::string buffer_;
    bool building_ = false;

  public:
    // Builds one line; move-only, written when it goes out of scope.
    class Event {
      public:
        Event(Event&& other) noexcept : owner_(other.owner_) { other.owner_ = nullptr; }
        Event(const Event&) = delete;
        Event& operator=(const Event&) = delete;
        Event& operator=(Event&&) = delete;
        ~Event();

        Event& Str(std::string_view key, std::string_view value);
        Event& Int(std::string_view key, std::int64_t value);
        Event& Float(std::string_view key, float value);
        Event& Double(std::string_view key, double value);
        Event& Bool(std::string_view key, bool value);
        Event& Null(std::string_view key);
        // A value already written as JSON (an object or array).
        Event& Raw(std::string_view key, std::string_view json);

      private:
        friend class Timeline;
        explicit Event(Timeline* owner) : owner_(owner) {}
        void Key(std::string_view key);
        Timeline* owner_;
    };
};

} // namespace dz
