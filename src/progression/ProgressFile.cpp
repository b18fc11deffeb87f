/*
 * Converts achievement progress between records and JSON text. Both functions use the same three
 * member names, including the spelling "isRewadCollect", so changing one in a single place makes
 * written files unreadable. Records carry no identifier: their position in the array is what ties
 * them to a definition.
 */
#include "progression/ProgressFile.hpp"

#include "platform/json/JsonValue.hpp"

#include <limits>

namespace dz {

std::string WriteProgressFile(const std::vector<ItemValue>& records)
{
    JsonValue list = JsonValue::Array();
    for (const ItemValue& record : records) {
        JsonValue item = JsonValue::Object();
        item.Add("current", JsonValue::Integer(record.current));
        item.Add("isCompleted", JsonValue::Bool(record.isCompleted));
        item.Add("isRewadCollect", JsonValue::Bool(record.isRewadCollect));
        list.Append(std::move(item));
    }
    return list.Dump() + "\n";
}

std::optional<std::vector<ItemValue>> ReadProgressFile(std::string_view text, std::string& why)
{
    std::optional<JsonValue> document = JsonValue::Parse(text, why);
    if (!document) {
        return std::nullopt;
    }
    if (!document->IsArray()) {
        why = "not a list of records";
        return std::nullopt;
    }
    std::vector<ItemValue> records;
    records.reserve(document->Elements().size());
    for (const JsonValue& element : document->Elements()) {
        // Numbered from one for the messages: the first element is "record 1".
        std::string which = "record " + std::to_string(records.size() + 1);
        if (!element.IsObject()) {
            why = which + " is not an object";
            return std::nullopt;
        }
        const JsonValue* current = element.Find("current");
        const JsonValue* completed = element.Find("isCompleted");
        const JsonValue* collected = element.Find("isRewadCollect");
        // Read as 64 bits and range-checked before the cast below, which would otherwise change
        // the value: 2147483647 is accepted, 2147483648 is refused.
        std::optional<std::int64_t> count = current != nullptr ? current->AsInteger() : std::nullopt;
        if (!count || *count < std::numeric_limits<std::int32_t>::min() ||
            *count > std::numeric_limits<std::int32_t>::max()) {
            why = which + " has no 32-bit \"current\"";
            return std::nullopt;
        }
        std::optional<bool> isCompleted = completed != nullptr ? completed->AsBool() : std::nullopt;
        std::optional<bool> isCollected = collected != nullptr ? collected->AsBool() : std::nullopt;
        // Tests whether the values are present, not what they are, so a stored false passes. One
        // bad record discards the records read before it too.
        if (!isCompleted || !isCollected) {
            why = which + " lacks \"isCompleted\" or \"isRewadCollect\"";
            return std::nullopt;
        }
        records.push_back(ItemValue{static_cast<std::int32_t>(*count), *isCompleted, *isCollected});
    }
    return records;
}

} // namespace dz
