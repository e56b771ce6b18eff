/*
 * Holds the parts of record reading that do not depend on the record's type, so the templates
 * share one compiled key lookup and one wording of each error.
 */
#include "json/record.hpp"

namespace qm::json {

std::size_t find_field(std::span<const FieldShape> fields, std::string_view key) {
  for (std::size_t index = 0; index < fields.size(); ++index) {
    // An empty other_key means no alias; without that test an empty key in the input would match
    // every field lacking one.
    if (fields[index].key == key || (!fields[index].other_key.empty() && fields[index].other_key == key)) {
      return index;
    }
  }
  return fields.size();
}

std::string duplicate_field(std::string_view key) { return "duplicate field `" + std::string(key) + "`"; }

std::string missing_field(std::string_view key) { return "missing field `" + std::string(key) + "`"; }

std::string record_too_short(std::string_view name, std::size_t index, std::size_t field_count) {
  return "invalid length " + std::to_string(index) + ", expected struct " + std::string(name) + " with " +
         std::to_string(field_count) + (field_count == 1 ? " element" : " elements");
}

}  // namespace qm::json
