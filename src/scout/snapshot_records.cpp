/*
 * Builds snapshot records in three layers. The small member readers answer none for a key that is
 * absent or of the wrong type, the record readers choose the default for each field, and read_each
 * applies a record reader to a whole array. Texts are copied, so the finished records do not
 * depend on the JSON document.
 */
#include "scout/snapshot_records.hpp"

#include "common/text/text.hpp"
#include "scout/realm_region.hpp"

#include <limits>

namespace qm::scout {

namespace {

// Null both for a missing key and for a value that is not an object. That second case is what lets
// the record readers accept any element. The pointer leads into `object` and is valid only as long
// as that is.
const json::Value* member(const json::Value& object, std::string_view key) {
  return object.get_if<json::Object>() ? object.find(key) : nullptr;
}

// A number under the key gives none, while an empty text is returned as an empty text. A caller's
// default therefore does not replace "".
std::optional<std::string> text_member(const json::Value& object, std::string_view key) {
  const json::Value* value = member(object, key);
  const std::string* text = value ? value->get_if<std::string>() : nullptr;
  if (!text) return std::nullopt;
  return *text;
}

// A number written without fraction or exponent that fits a signed 64-bit integer.
std::optional<std::int64_t> integer_member(const json::Value& object, std::string_view key) {
  const json::Value* value = member(object, key);
  if (!value) return std::nullopt;
  if (const auto* negative = value->get_if<std::int64_t>()) return *negative;
  if (const auto* positive = value->get_if<std::uint64_t>()) {
    // Checked before the cast: 9223372036854775807 passes, and one more gives none instead of
    // wrapping to a negative number.
    if (*positive <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return static_cast<std::int64_t>(*positive);
    }
  }
  // Reached for a missing fit and for other types: 1.5, "7" and null all give none.
  return std::nullopt;
}

// Takes a JSON boolean only; 1 or the text "true" gives none.
std::optional<bool> bool_member(const json::Value& object, std::string_view key) {
  const json::Value* value = member(object, key);
  const bool* flag = value ? value->get_if<bool>() : nullptr;
  if (!flag) return std::nullopt;
  return *flag;
}

// The member when it is an array, else an empty one.
const json::Array& array_member(const json::Value& object, std::string_view key) {
  // Static because a reference to it is returned and must outlive the call.
  static const json::Array none;
  const json::Value* value = member(object, key);
  const json::Array* elements = value ? value->get_if<json::Array>() : nullptr;
  return elements ? *elements : none;
}

// Keeps order and count: no element is dropped, so a null in the array still yields a record of
// defaults at its position.
template <class Record>
std::vector<Record> read_each(const json::Array& elements, Record (*read)(const json::Value&)) {
  std::vector<Record> records;
  records.reserve(elements.size());
  for (const json::Value& element : elements) records.push_back(read(element));
  return records;
}

}  // namespace

ScoutApplicantMember scout_applicant_member_from_json(const json::Value& value) {
  ScoutApplicantMember out;
  out.full_name = text_member(value, "fullName").value_or("");
  out.realm_slug = text_member(value, "realmSlug").value_or("");
  out.region = text_member(value, "region").value_or(out.region);
  // Has to follow the line that sets `realm_slug`, which it reads. With the slug "Tol Barad" and
  // no stated region the result is "LATAM"; the slug itself is stored as given, not normalised.
  out.realm_region = realm_region_of(text_member(value, "realmRegion"), out.realm_slug);
  out.class_file = text_member(value, "classFile").value_or("");
  out.spec_id = integer_member(value, "specId").value_or(0);
  out.role = text_member(value, "role").value_or("");
  out.item_level = integer_member(value, "itemLevel").value_or(0);
  return out;
}

ScoutApplicant scout_applicant_from_json(const json::Value& value) {
  ScoutApplicant out;
  out.applicant_id = integer_member(value, "applicantId").value_or(0);
  // Falls back on the value already in the record, so the default text is defined only in the
  // struct.
  out.status = text_member(value, "status").value_or(out.status);
  out.members = collect_scout_applicant_members(array_member(value, "members"));
  return out;
}

ScoutGroupMember scout_group_member_from_json(const json::Value& value) {
  ScoutGroupMember out;
  out.full_name = text_member(value, "fullName").value_or("");
  out.realm_slug = text_member(value, "realmSlug").value_or("");
  out.class_file = text_member(value, "classFile").value_or("");
  out.role = text_member(value, "role").value_or("");
  // Left optional on purpose of the record's type: no default is filled in for an unknown spec.
  out.spec_id = integer_member(value, "specId");
  return out;
}

std::vector<ScoutApplicantMember> collect_scout_applicant_members(const json::Array& elements) {
  return read_each(elements, scout_applicant_member_from_json);
}

std::vector<ScoutGroupMember> collect_scout_group_members(const json::Array& elements) {
  return read_each(elements, scout_group_member_from_json);
}

// Does not fail even without a session id, which then becomes "". decode_scout_snapshot makes its
// check before calling this.
ScoutSnapshot scout_snapshot_from_json(const json::Value& document) {
  ScoutSnapshot out;
  out.session_id = text_member(document, "sessionId").value_or("");
  out.region = text_member(document, "region").value_or(out.region);
  out.keystone_level = integer_member(document, "keystoneLevel");
  out.seq = integer_member(document, "seq").value_or(0);
  // A session counts as closed only when the document says so with a JSON true.
  out.session_closed = bool_member(document, "sessionClosed").value_or(false);
  out.seen_at = integer_member(document, "seenAt").value_or(0);
  // A missing or mistyped list gives no applicants, the same as an empty one.
  out.applicants = read_each(array_member(document, "applicants"), scout_applicant_from_json);
  out.group_members = collect_scout_group_members(array_member(document, "groupMembers"));
  return out;
}

}  // namespace qm::scout
