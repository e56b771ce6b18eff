/*
 * Finds object members by key, and parses text through the codec's decode.
 */
#include "json/value.hpp"

#include "json/codec.hpp"

namespace qm::json {

const Value* Value::find(std::string_view key) const {
  const auto* members = get_if<Object>();
  if (!members) return nullptr;
  const auto found = members->find(key);
  // Points into the map itself, so it lasts only while that member does.
  return found == members->end() ? nullptr : &found->second;
}

Result<Value> parse_value(std::string_view text) { return decode<Value>(text); }

}  // namespace qm::json
