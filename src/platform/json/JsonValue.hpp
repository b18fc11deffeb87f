#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace dz {

// A JSON document (RFC 8259) as plain values, for game code that maps files and downloads onto its records by
// member name without knowing the parser. Reading is bounded: nesting deeper than kMaxDepth is refused rather
// than followed, so no document from outside can exhaust the stack.
class JsonValue {
  public:
    enum class Kind { Null, Bool, Integer, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;
    static constexpr int kMaxDepth = 64;

    JsonValue() = default;
    static JsonValue Bool(bool value);
    static JsonValue Integer(std::int64_t value);
    static JsonValue String(std::string value);
    static JsonValue Array();
    static JsonValue Object();

    // The document in text, or nothing with why naming the first fault.
    static std::optional<JsonValue> Parse(std::string_view text, std::string& why);
    // Compact text, members in the order they were added.
    std::string Dump() const;

    Kind GetKind() const { return kind_; }
    bool IsArray() const { return kind_ == Kind::Array; }
    bool IsObject() const { return kind_ == Kind::Object; }

    // The elements of an array; empty for anything else.
    const std::vector<JsonValue>& Elements() const;
    // The members of an object in document order; empty for anything else.
    const std::vector<Member>& Members() const;
    // The first member of that name, or null when there is none or this is not an object.
    const JsonValue* Find(std::string_view member) const;

    // The value when it is of that kind; a number with a fraction or out of int64 range is no integer.
    const std::string* AsString() const;
    std::optional<std::int64_t> AsInteger() const;
    // Any number, integers included.
    std::optional<double> AsNumber() const;
    std::optional<bool> AsBool() const;

    // Building: Append to an array, Add a member to an object; other kinds ignore them.
    JsonValue& Append(JsonValue value);
    JsonValue& Add(std::string name, JsonValue value);

  private:
    friend class JsonBuilder;

    Kind kind_ = Kind::Null;
    std::variant<std::monostate, bool, std::int64_t, double, std::string, std::vector<JsonValue>, std::vector<Member>>
        value_;
};

} // namespace dz
