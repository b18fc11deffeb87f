/*
 * Turns the text of the mission list into records in array order, or into nothing plus a reason.
 * One element that is not an object rejects the whole list, while a bad member costs no more than
 * that field.
 */
#include "progression/MissionList.hpp"

#include "platform/json/JsonValue.hpp"

namespace dz {

namespace {

// A missing member and one of another type both end as a null text pointer, hence the same empty
// string.
std::string StringMember(const JsonValue& object, std::string_view name)
{
    const JsonValue* member = object.Find(name);
    const std::string* text = member != nullptr ? member->AsString() : nullptr;
    return text != nullptr ? *text : std::string();
}

} // namespace

std::optional<std::vector<MissionStats>> ReadMissionList(std::string_view text, std::string& why)
{
    std::optional<JsonValue> document = JsonValue::Parse(text, why);
    if (!document) {
        return std::nullopt;
    }
    if (!document->IsArray()) {
        why = "not an array";
        return std::nullopt;
    }
    std::vector<MissionStats> list;
    list.reserve(document->Elements().size());
    for (const JsonValue& element : document->Elements()) {
        if (!element.IsObject()) {
            // Counted from one: with two records already read, the message names element 3.
            why = "element " + std::to_string(list.size() + 1) + " is not an object";
            return std::nullopt;
        }
        list.push_back(MissionStats{StringMember(element, "name"), StringMember(element, "status"),
                                    StringMember(element, "bundle_id"), StringMember(element, "thumbnail_url"),
                                    StringMember(element, "game_link")});
    }
    return list;
}

} // namespace dz
