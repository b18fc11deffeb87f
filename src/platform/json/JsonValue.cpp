/*
 * Parses JSON text into a tree of values and writes such a tree back as text. Parse passes the
 * library's parser events to JsonBuilder, which keeps unfinished containers on a stack and hands
 * each finished value to its parent, or makes it the root when the stack is empty. The accessors
 * answer a mismatched kind with null, nothing or an empty list. Dump walks the tree itself and
 * leaves only scalars and the quoting of names to the library, so members come out in the order
 * they were added.
 */
#include "platform/json/JsonValue.hpp"

#include <nlohmann/json.hpp>

namespace dz {

namespace {

// Elements and Members return references, so for other kinds they need empty lists that outlive
// the call.
const std::vector<JsonValue> kNoElements;
const std::vector<JsonValue::Member> kNoMembers;

} // namespace

// Builds values straight from the parser's events, so the document is walked once and never through recursion
// of ours deeper than the depth bound.
class JsonBuilder : public nlohmann::json_sax<nlohmann::json> {
  public:
    bool null() override { return Put(JsonValue()); }
    bool boolean(bool value) override { return Put(JsonValue::Bool(value)); }
    bool number_integer(number_integer_t value) override { return Put(JsonValue::Integer(value)); }
    bool number_unsigned(number_unsigned_t value) override
    {
        // Values up to INT64_MAX stay exact; larger ones become doubles and may be rounded:
        // 9223372036854775809 turns into 9223372036854775808.
        if (value <= static_cast<number_unsigned_t>(INT64_MAX)) {
            return Put(JsonValue::Integer(static_cast<std::int64_t>(value)));
        }
        return PutNumber(static_cast<double>(value));
    }
    bool number_float(number_float_t value, const string_t& /*text*/) override { return PutNumber(value); }
    bool string(string_t& value) override { return Put(JsonValue::String(std::move(value))); }
    bool binary(binary_t& /*value*/) override { return Fail("binary values are not JSON"); }

    bool start_object(std::size_t /*elements*/) override { return Open(JsonValue::Object()); }
    bool key(string_t& name) override
    {
        // A name waits until its value is complete, and that value may hold names of its own. For
        // {"a":{"b":1}} the stack grows to a, b; Put takes b when 1 arrives and a when the inner
        // object closes.
        pendingKeys_.push_back(std::move(name));
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t /*elements*/) override { return Open(JsonValue::Array()); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t position, const std::string& /*token*/, const nlohmann::detail::exception& ex) override
    {
        if (why_.empty()) {
            // The library's message carries the byte position; keep only its own explanation after it.
            std::string text = ex.what();
            std::size_t colon = text.rfind(": ");
            why_ = "malformed at byte " + std::to_string(position) +
                   (colon != std::string::npos ? ": " + text.substr(colon + 2) : "");
        }
        return false;
    }

    std::optional<JsonValue> Take(std::string& why)
    {
        // Both are checked, as a root can be complete and the text still wrong: for "1 2" the root
        // is set before the parser reports the extra 2.
        if (!why_.empty() || !done_) {
            why = why_.empty() ? "empty document" : why_;
            return std::nullopt;
        }
        return std::move(root_);
    }

  private:
    bool Fail(std::string why)
    {
        // The first reason is kept, and returning false makes the parser stop.
        if (why_.empty()) {
            why_ = std::move(why);
        }
        return false;
    }
    bool PutNumber(double value)
    {
        JsonValue v;
        v.kind_ = JsonValue::Kind::Number;
        v.value_ = value;
        return Put(std::move(v));
    }
    bool Put(JsonValue value)
    {
        if (open_.empty()) {
            root_ = std::move(value);
            done_ = true;
            return true;
        }
        JsonValue& parent = open_.back();
        if (parent.IsArray()) {
            parent.Append(std::move(value));
        } else {
            // The grammar puts a name before each member's value, and inner objects have already
            // taken theirs, so the last pending name belongs to this value.
            parent.Add(std::move(pendingKeys_.back()), std::move(value));
            pendingKeys_.pop_back();
        }
        return true;
    }
    bool Open(JsonValue container)
    {
        // Checked before the push, so at most kMaxDepth containers are open at once. With a bound
        // of 2, [[1]] would pass and [[[1]]] fail. This also limits how deep DumpInto recurses for
        // a parsed value.
        if (static_cast<int>(open_.size()) >= JsonValue::kMaxDepth) {
            return Fail("nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels");
        }
        open_.push_back(std::move(container));
        return true;
    }
    bool Close()
    {
        // The container must leave the stack before Put, which then finds the parent at the back.
        // For [[1]], the first close appends [1] to the outer array and the second makes the outer
        // array the root.
        JsonValue done = std::move(open_.back());
        open_.pop_back();
        return Put(std::move(done));
    }

    std::vector<JsonValue> open_;
    std::vector<std::string> pendingKeys_;
    JsonValue root_;
    bool done_ = false;
    std::string why_;
};

// Here and in the factories below, kind_ and value_ are set as a pair. The accessors go by the
// type held in value_ and the dump goes by the kind, so the two must agree.
JsonValue JsonValue::Bool(bool value)
{
    JsonValue v;
    v.kind_ = Kind::Bool;
    v.value_ = value;
    return v;
}

JsonValue JsonValue::Integer(std::int64_t value)
{
    JsonValue v;
    v.kind_ = Kind::Integer;
    v.value_ = value;
    return v;
}

JsonValue JsonValue::String(std::string value)
{
    JsonValue v;
    v.kind_ = Kind::String;
    v.value_ = std::move(value);
    return v;
}

JsonValue JsonValue::Array()
{
    JsonValue v;
    v.kind_ = Kind::Array;
    // The empty list is stored at once because Append acts only on a value that already holds one.
    v.value_ = std::vector<JsonValue>{};
    return v;
}

JsonValue JsonValue::Object()
{
    JsonValue v;
    v.kind_ = Kind::Object;
    v.value_ = std::vector<Member>{};
    return v;
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string& why)
{
    JsonBuilder builder;
    // Strict RFC 8259: no comments; the whole input must be one document.
    nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json, true, false);
    // The parser's own result is not needed: a failure has left its reason in the builder, and
    // Take turns that into an empty result.
    return builder.Take(why);
}

namespace {

// The dereferences rely on the kind matching the stored type. DumpInto handles arrays and objects
// itself, so they do not come here.
nlohmann::json ScalarToLibrary(const JsonValue& value)
{
    switch (value.GetKind()) {
    case JsonValue::Kind::Bool: return *value.AsBool();
    case JsonValue::Kind::Integer: return *value.AsInteger();
    case JsonValue::Kind::Number: return *value.AsNumber();
    case JsonValue::Kind::String: return *value.AsString();
    default: return nullptr;
    }
}

void DumpInto(const JsonValue& value, std::string& out)
{
    switch (value.GetKind()) {
    case JsonValue::Kind::Array: {
        out.push_back('[');
        bool first = true;
        for (const JsonValue& e : value.Elements()) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            DumpInto(e, out);
        }
        out.push_back(']');
        return;
    }
    case JsonValue::Kind::Object: {
        out.push_back('{');
        bool first = true;
        for (const JsonValue::Member& m : value.Members()) {
            if (!first) {
                out.push_back(',');
            }
            first = false;
            // With the replace handler, invalid UTF-8 comes out as the replacement character,
            // where the library's default would throw. The false argument leaves non-ASCII text
            // unescaped.
            out += nlohmann::json(m.first).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out.push_back(':');
            DumpInto(m.second, out);
        }
        out.push_back('}');
        return;
    }
    default: out += ScalarToLibrary(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); return;
    }
}

} // namespace

std::string JsonValue::Dump() const
{
    std::string out;
    DumpInto(*this, out);
    return out;
}

const std::vector<JsonValue>& JsonValue::Elements() const
{
    const auto* elements = std::get_if<std::vector<JsonValue>>(&value_);
    return elements != nullptr ? *elements : kNoElements;
}

const std::vector<JsonValue::Member>& JsonValue::Members() const
{
    const auto* members = std::get_if<std::vector<Member>>(&value_);
    return members != nullptr ? *members : kNoMembers;
}

// Scans from the front, so among duplicate names the first wins: {"a":1,"a":2} gives 1. The
// pointer leads into this value's own list, and a later Add may invalidate it.
const JsonValue* JsonValue::Find(std::string_view member) const
{
    for (const Member& m : Members()) {
        if (m.first == member) {
            return &m.second;
        }
    }
    return nullptr;
}

const std::string* JsonValue::AsString() const
{
    return std::get_if<std::string>(&value_);
}

// Doubles are not converted, even whole ones: 1.0 in the text is stored as a double and gives
// nothing here.
std::optional<std::int64_t> JsonValue::AsInteger() const
{
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        return *i;
    }
    return std::nullopt;
}

std::optional<double> JsonValue::AsNumber() const
{
    if (const auto* d = std::get_if<double>(&value_)) {
        return *d;
    }
    // Integers are accepted as well, so a caller need not care whether the text said 1 or 1.0;
    // beyond 2^53 the result may be rounded.
    if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        return static_cast<double>(*i);
    }
    return std::nullopt;
}

std::optional<bool> JsonValue::AsBool() const
{
    if (const auto* b = std::get_if<bool>(&value_)) {
        return *b;
    }
    return std::nullopt;
}

// On a value that is not an array this does nothing and the argument is dropped. Returning the
// value itself lets calls be chained.
JsonValue& JsonValue::Append(JsonValue value)
{
    if (auto* elements = std::get_if<std::vector<JsonValue>>(&value_)) {
        elements->push_back(std::move(value));
    }
    return *this;
}

// Does not look for an existing member of that name, so duplicates are kept and dumped; a value
// that is not an object stays unchanged.
JsonValue& JsonValue::Add(std::string name, JsonValue value)
{
    if (auto* members = std::get_if<std::vector<Member>>(&value_)) {
        members->emplace_back(std::move(name), std::move(value));
    }
    return *this;
}

} // namespace dz
