#include "platform/trace/Timeline.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace dz {

void Timeline::ToMemory()
{
    Detach();
    sink_ = Sink::Memory;
}

void Timeline::ToStream(std::ostream& out)
{
    Detach();
    stream_ = &out;
    sink_ = Sink::Stream;
}

// An existing file is emptied. If opening fails, the former sink is gone too, because Detach has
// already run, and recording stays off.
bool Timeline::ToFile(const std::filesystem::path& file)
{
    Detach();
    file_.open(file, std::ios::out | std::ios::trunc);
    if (!file_) {
        return false;
    }
    sink_ = Sink::File;
    return true;
}

void Timeline::Detach()
{
    Flush();
    if (file_.is_open()) {
        file_.close();
    }
    stream_ = nullptr;
    sink_ = Sink::None;
}

void Timeline::Flush()
{
    if (sink_ == Sink::Stream && stream_ != nullptr) {
        stream_->flush();
    } else if (sink_ == Sink::File) {
        file_.flush();
    }
}

Timeline::Event Timeline::Record(std::string_view ev)
{
    // A builder started while another is open (an event raised while formatting one) is dropped, not interleaved.
    if (sink_ == Sink::None || building_) {
        return Event(nullptr);
    }
    building_ = true;
    buffer_.clear();
    char number[64];
    // The object is left open here; a finished line looks like
    // {"t":1.5000,"rt":1.5000,"f":90,"ev":"click"}.
    int n = std::snprintf(number, sizeof number, "{\"t\":%.4f,\"rt\":%.4f,\"f\":%lld,\"ev\":", clock_->Time(),
                          clock_->UnscaledTime(), static_cast<long long>(clock_->FrameCount()));
    buffer_.append(number, static_cast<std::size_t>(n));
    AppendJsonString(buffer_, ev);
    return Event(this);
}

// The sink is looked up here, not in Record, so an event still open across a Detach is dropped,
// yet building_ is cleared and the next one can start.
void Timeline::Commit(std::string& line)
{
    line.push_back('}');
    switch (sink_) {
    case Sink::Memory: lines_.push_back(line); break;
    case Sink::Stream: *stream_ << line << '\n'; break;
    case Sink::File: file_ << line << '\n'; break;
    case Sink::None: break;
    }
    building_ = false;
}

namespace {

// How many bytes of text from at form one well-formed UTF-8 character (1 to 4), or, for an ill-formed one, minus
// the length of its maximal prefix that could still have begun one (at least 1): that much is replaced by one
// U+FFFD, as the Unicode standard recommends, so a cut character becomes one replacement and the next starts afresh.
int Utf8Length(std::string_view text, std::size_t at)
{
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    int length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return -1;
    }
    for (int i = 1; i < length; ++i) {
        std::size_t next = at + static_cast<std::size_t>(i);
        if (next >= text.size() || byte(next) < low || byte(next) > high) {
            return -i;
        }
        low = 0x80;
        high = 0xBF;
    }
    return length;
}

// Bytes copied as they are: printable ASCII other than the quote and the backslash. A table, as this test runs
// on every byte of every line.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) {
        plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    }
    return plain;
}();

constexpr bool IsPlain(unsigned char c)
{
    return kPlain[c];
}

} // namespace

// Always valid JSON in valid UTF-8, whatever the bytes: a server's answer, a corrupt file or a script's name can
// hold anything. Runs of plain ASCII, nearly every byte of a timeline, are copied at once.
void Timeline::AppendJsonString(std::string& out, std::string_view text)
{
    out.push_back('"');
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t run = i;
        while (run < text.size() && IsPlain(static_cast<unsigned char>(text[run]))) {
            ++run;
        }
        out.append(text.data() + i, run - i);
        i = run;
        if (i >= text.size()) {
            break;
        }
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            int length = Utf8Length(text, i);
            if (length > 0) {
                out.append(text.data() + i, static_cast<std::size_t>(length));
                i += static_cast<std::size_t>(length);
            } else {
                out += "\xEF\xBF\xBD";
                i += static_cast<std::size_t>(-length);
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", static_cast<unsigned>(c));
            out += esc;
        }
        }
        ++i;
    }
    out.push_back('"');
}

namespace {
// A template, so that a float keeps its own shortest form: 0.1f gives 0.1, whereas widened to
// double it would give 0.10000000149011612.
template <class F> void AppendNumber(std::string& out, F value)
{
    // JSON has no NaN or infinity; they are written as null rather than breaking the line.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // Plain decimals read better in a timeline than exponents; shortest digits that round-trip.
    char digits[400];
    // Fixed notation is long at the extremes, hence the large array: the largest double has 309
    // digits, and the smallest take over 320 characters.
    auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    out.append(digits, result.ptr);
}
} // namespace

void Timeline::AppendFloat(std::string& out, float value)
{
    AppendNumber(out, value);
}
void Timeline::AppendDouble(std::string& out, double value)
{
    AppendNumber(out, value);
}

Timeline::Event::~Event()
{
    // A moved-from or empty builder has no owner, so a line is committed once.
    if (owner_ != nullptr) {
        owner_->Commit(owner_->buffer_);
    }
}

void Timeline::Event::Key(std::string_view key)
{
    // The comma is right even for the first added field, as Record has already written "ev".
    owner_->buffer_.push_back(',');
    AppendJsonString(owner_->buffer_, key);
    owner_->buffer_.push_back(':');
}

Timeline::Event& Timeline::Event::Str(std::string_view key, std::string_view value)
{
    if (owner_ != nullptr) {
        Key(key);
        AppendJsonString(owner_->buffer_, value);
    }
    return *this;
}

Timeline::Event& Timeline::Event::Int(std::string_view key, std::int64_t value)
{
    if (owner_ != nullptr) {
        Key(key);
        char digits[32];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        owner_->buffer_.append(digits, result.ptr);
    }
    return *this;
}

Timeline::Event& Timeline::Event::Float(std::string_view key, float value)
{
    if (owner_ != nullptr) {
        Key(key);
        AppendFloat(owner_->buffer_, value);
    }
    return *this;
}

Timeline::Event& Timeline::Event::Double(std::string_view key, double value)
{
    if (owner_ != nullptr) {
        Key(key);
        AppendDouble(owner_->buffer_, value);
    }
    return *this;
}

Timeline::Event& Timeline::Event::Bool(std::string_view key, bool value)
{
    if (owner_ != nullptr) {
        Key(key);
        owner_->buffer_ += value ? "true" : "false";
    }
    return *this;
}

Timeline::Event& Timeline::Event::Null(std::string_view key)
{
    if (owner_ != nullptr) {
        Key(key);
        owner_->buffer_ += "null";
    }
    return *this;
}

// The text goes in unescaped, so it must be valid JSON without line breaks to keep one object a
// line.
Timeline::Event& Timeline::Event::Raw(std::string_view key, std::string_view json)
{
    if (owner_ != nullptr) {
        Key(key);
        owner_->buffer_ += json;
    }
    return *this;
}

} // namespace dz
