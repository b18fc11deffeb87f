/*
 * Reads an input script into a list of steps and writes steps back as text. Parse takes one line
 * at a time: Tokenize splits it into words, the verb picks the operand checks, and a step is
 * stored once they pass. The first bad line ends the parse with its number and a message, and no
 * partial script is returned. Format reverses this, with Word and Number choosing spellings that
 * Tokenize and ParseNumber read back to the same value. A new kind of step therefore needs a
 * branch in both Parse and Format.
 */
#include "app/Script.hpp"

#include "app/Messages.hpp"
#include "platform/input/Key.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace dz::app {

namespace {

// Splits a line into words; a double-quoted word may hold spaces. Returns false on an unclosed quote.
bool Tokenize(std::string_view line, std::vector<std::string>& words, std::string& problem)
{
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ' || line[i] == '\t') {
            ++i;
            continue;
        }
        // A '#' starts a comment only where a word would begin: "click a #b" gives two words,
        // while in "click a#b" it belongs to the name.
        if (line[i] == '#') {
            break;
        }
        std::string word;
        // A quote opens a quoted word only at the word's start; further in, it is an ordinary
        // character. An empty pair of quotes gives an empty word, which callers must expect.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // Inside quotes a backslash takes the next character as it is, so "a\"b" holds
                // a"b. There are no escapes such as \n: that would give a plain n. Outside quotes
                // a backslash has no special meaning.
                if (c == '\\' && i < line.size()) {
                    word.push_back(line[i++]);
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word.push_back(c);
                }
            }
            if (!closed) {
                problem = "unclosed quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word.push_back(line[i++]);
            }
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The whole word must be used up, so "5s" fails. The isfinite test is needed because from_chars
// accepts "inf" and "nan". After a failure out may already have been changed, so it must not be
// relied on.
bool ParseNumber(const std::string& word, double& out)
{
    const char* end = word.data() + word.size();
    auto result = std::from_chars(word.data(), end, out);
    return result.ec == std::errc() && result.ptr == end && std::isfinite(out);
}

} // namespace

std::optional<Script> Script::Parse(std::string_view source, ScriptParseError& error)
{
    Script script;
    int lineNumber = 0;
    std::size_t start = 0;
    // Some editors start a UTF-8 file with a byte-order mark; it is no part of the first step.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (source.starts_with(kByteOrderMark)) {
        start = kByteOrderMark.size();
    }
    // The test is <=, and the last line sets start to one past the size, which ends the loop.
    // "wait 1" has 6 bytes and no newline, so start becomes 7. A text ending in a newline gives
    // one more, empty line, which is skipped.
    while (start <= source.size()) {
        std::size_t cut = source.find('\n', start);
        std::string_view line =
            source.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
        start = cut == std::string_view::npos ? source.size() + 1 : cut + 1;
        // Blank and comment lines are counted too, so the number in an error or a step matches the
        // one an editor shows.
        ++lineNumber;
        // Tested before the line is split, so an overlong line is refused without being copied
        // into words. A trailing carriage return counts towards the length.
        if (line.size() > kMaxLineBytes) {
            error = ScriptParseError{lineNumber, "a line longer than " + std::to_string(kMaxLineBytes) + " bytes"};
            return std::nullopt;
        }
        // Files with Windows line ends leave a carriage return here, which would otherwise become
        // part of the last word.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        std::vector<std::string> w;
        std::string problem;
        auto fail = [&](std::string message) {
            error = ScriptParseError{lineNumber, std::move(message)};
            return std::nullopt;
        };
        if (!Tokenize(line, w, problem)) {
            return fail(problem);
        }
        if (w.empty()) {
            continue;
        }
        // A name is an object's, a scene's or a log line's: none is near this long.
        if (std::any_of(w.begin(), w.end(), [](const std::string& word) { return word.size() > kMaxNameBytes; })) {
            return fail("a word longer than " + std::to_string(kMaxNameBytes) + " bytes");
        }
        ScriptStep step;
        step.line = lineNumber;
        const std::string& verb = w[0];
        if (verb == "background") {
            // The size test comes first in this and the other branches, since it is what makes the
            // later w[...] valid.
            if (w.size() != 2 || !ParseNumber(w[1], step.value) || step.value < 0) {
                return fail("expected: background SECONDS");
            }
            step.kind = ScriptStep::Kind::Background;
        } else if (verb == "wait") {
            if (w.size() != 2 || !ParseNumber(w[1], step.value) || step.value < 0) {
                return fail("expected: wait SECONDS");
            }
            step.kind = ScriptStep::Kind::Wait;
        } else if (verb == "wait-until") {
            if (w.size() < 3 || w.size() > 4) {
                return fail("expected: wait-until active|scene|log NAME [SECONDS]");
            }
            if (w[1] == "active") {
                step.kind = ScriptStep::Kind::WaitUntilActive;
            } else if (w[1] == "scene") {
                step.kind = ScriptStep::Kind::WaitUntilScene;
            } else if (w[1] == "log") {
                step.kind = ScriptStep::Kind::WaitUntilLog;
            } else {
                return fail("wait-until takes active, scene or log, not " + Quoted(w[1]));
            }
            step.name = w[2];
            // Set before the optional fourth word is read, so the default stands when that word is
            // absent and is overwritten when it is present.
            step.value = kDefaultWaitUntilSeconds;
            if (w.size() == 4 && (!ParseNumber(w[3], step.value) || step.value < 0)) {
                return fail("the give-up time must be a number of seconds");
            }
        } else if (verb == "click" || verb == "tap" || verb == "key" || verb == "hover") {
            // An empty name can only come from a pair of quotes with nothing between them.
            if (w.size() != 2 || w[1].empty()) {
                return fail("expected: " + verb + " NAME");
            }
            step.kind = verb == "click" ? ScriptStep::Kind::Click
                        : verb == "tap" ? ScriptStep::Kind::Tap
                                        : (verb == "key" ? ScriptStep::Kind::Key : ScriptStep::Kind::Hover);
            step.name = w[1];
            // Key names are a fixed set, so a misspelt one is caught while parsing. The names
            // given to click, tap and hover are not looked up here.
            if (step.kind == ScriptStep::Kind::Key && KeyFromName(step.name) == Key::None) {
                return fail("no key named " + Quoted(step.name) + " (Escape, End, Return, Space, ...)");
            }
        } else if (verb == "axis") {
            bool known =
                w.size() == 3 && (w[1] == "Horizontal" || w[1] == "Vertical" || w[1] == "LookX" || w[1] == "LookY");
            if (!known || !ParseNumber(w[2], step.value)) {
                return fail("expected: axis Horizontal|Vertical|LookX|LookY VALUE");
            }
            // Both ends are allowed. A value outside is refused, not clamped, so the script's
            // writer hears of it.
            if (step.value < -1.0 || step.value > 1.0) {
                return fail("an axis value is from -1 to 1, not " + Quoted(w[2]));
            }
            step.kind = ScriptStep::Kind::Axis;
            step.name = w[1];
        } else if (verb == "slider") {
            if (w.size() != 3 || !ParseNumber(w[2], step.value)) {
                return fail("expected: slider NAME VALUE");
            }
            // A slider holds a float; a value past its range has no float to become.
            if (std::fabs(step.value) > static_cast<double>(std::numeric_limits<float>::max())) {
                return fail("a slider value must fit a 32-bit float, not " + Quoted(w[2]));
            }
            step.kind = ScriptStep::Kind::Slider;
            step.name = w[1];
        } else if (verb == "quit") {
            if (w.size() != 1) {
                return fail("quit takes nothing");
            }
            step.kind = ScriptStep::Kind::Quit;
        } else {
            return fail("unknown step " + Quoted(verb));
        }
        // Reached only when the line has passed its checks, so steps_ holds complete steps in the
        // order of the lines.
        script.steps_.push_back(std::move(step));
    }
    return script;
}

namespace {

// A name as the parser reads it back: quoted when it holds a space, a quote, a backslash or a '#', or is empty.
std::string Word(const std::string& name)
{
    // A '#' would matter only at the start of a name, but quoting it anywhere is harmless and
    // keeps the test simple. An empty name has to be quoted or the word would vanish from the
    // line.
    if (!name.empty() && name.find_first_of(" \t\"\\#") == std::string::npos) {
        return name;
    }
    std::string quoted = "\"";
    for (char c : name) {
        // These are the two characters Tokenize treats specially inside quotes: a"b is written as
        // "a\"b".
        if (c == '"' || c == '\\') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    quoted.push_back('"');
    return quoted;
}

// The shortest text that reads back as the same double.
std::string Number(double value)
{
    // The shortest form of a double takes at most 24 characters, as in -2.2250738585072014e-308,
    // so 32 are enough and the error code needs no test. The text has no terminating zero; its
    // length comes from result.ptr.
    std::array<char, 32> text{};
    auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return std::string(text.data(), result.ptr);
}

} // namespace

std::string Script::Format(const ScriptStep& step)
{
    switch (step.kind) {
    case ScriptStep::Kind::Wait: return "wait " + Number(step.value);
    case ScriptStep::Kind::WaitUntilActive: return "wait-until active " + Word(step.name) + " " + Number(step.value);
    case ScriptStep::Kind::WaitUntilScene: return "wait-until scene " + Word(step.name) + " " + Number(step.value);
    case ScriptStep::Kind::WaitUntilLog: return "wait-until log " + Word(step.name) + " " + Number(step.value);
    case ScriptStep::Kind::Click: return "click " + Word(step.name);
    case ScriptStep::Kind::Tap: return "tap " + Word(step.name);
    case ScriptStep::Kind::Key: return "key " + Word(step.name);
    // The name goes out without Word because Parse admits four fixed axis names, and none of them
    // needs quotes.
    case ScriptStep::Kind::Axis: return "axis " + step.name + " " + Number(step.value);
    case ScriptStep::Kind::Hover: return "hover " + Word(step.name);
    case ScriptStep::Kind::Slider: return "slider " + Word(step.name) + " " + Number(step.value);
    case ScriptStep::Kind::Background: return "background " + Number(step.value);
    case ScriptStep::Kind::Quit: return "quit";
    }
    return {};
}

std::string Script::Describe(const ScriptStep& step)
{
    // The step as written, read back to the same step; a wait-until's give-up time shown only when not the default.
    bool waitUntil = step.kind == ScriptStep::Kind::WaitUntilActive || step.kind == ScriptStep::Kind::WaitUntilScene ||
                     step.kind == ScriptStep::Kind::WaitUntilLog;
    // An exact comparison works because Parse copies the constant unchanged. A give-up time
    // written out with the default value is dropped as well, which still reads back as the same
    // step.
    if (waitUntil && step.value == kDefaultWaitUntilSeconds) {
        std::string text = Format(step);
        // The time is the last word and Number writes no spaces, so cutting at the last space
        // removes it alone, even after a quoted name such as "match over".
        return text.substr(0, text.rfind(' '));
    }
    return Format(step);
}

} // namespace dz::app
