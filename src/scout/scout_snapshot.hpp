/*
 * Records that nest as the snapshot does: a snapshot holds applicants, each applicant holds its
 * characters, and the user's own group is a separate list. The member initialisers also serve the
 * lenient reader, which keeps them for `region` and `status` when the document has no text there.
 * The Layouts describe the JSON form.
 */
#pragma once
// An applicant snapshot as the companion add-on copies it out of the game: the applicants of the
// user's group listing and the members of the user's own group. Read leniently (see
// snapshot_records.hpp); written for the page with these keys in this order.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::scout {

struct ScoutApplicantMember {
  std::string full_name;
  std::string realm_slug;
  // Kept when the document has no text under this key. An empty text counts as given and replaces
  // it.
  std::string region = "US";
  std::optional<std::string> realm_region;  // "LATAM", "OCE", the add-on's own value, or none
  std::string class_file;
  // 0 also stands for a missing or mistyped value, so the two cannot be told apart here.
  std::int64_t spec_id = 0;
  std::string role;
  std::int64_t item_level = 0;

  friend bool operator==(const ScoutApplicantMember&, const ScoutApplicantMember&) = default;
};

// One application can bring several characters, and `members` can be empty when the document has
// no usable array.
struct ScoutApplicant {
  std::int64_t applicant_id = 0;
  // Free text taken as it came; it is not checked against a list of known states.
  std::string status = "unknown";
  std::vector<ScoutApplicantMember> members;

  friend bool operator==(const ScoutApplicant&, const ScoutApplicant&) = default;
};

// A slimmer record than ScoutApplicantMember: it has no region and no item level.
struct ScoutGroupMember {
  std::string full_name;
  std::string realm_slug;
  std::string class_file;
  std::string role;
  // None when missing or mistyped, so unlike the applicant's spec id an unknown one stays distinct
  // from 0.
  std::optional<std::int64_t> spec_id;

  friend bool operator==(const ScoutGroupMember&, const ScoutGroupMember&) = default;
};

struct ScoutSnapshot {
  // Can be empty: decoding insists that the id is a text, not that it has content.
  std::string session_id;
  std::string region = "US";
  // None when the document gives no whole number that fits.
  std::optional<std::int64_t> keystone_level;
  // 0 when missing or mistyped, so a 0 does not prove that the add-on sent one.
  std::int64_t seq = 0;
  bool session_closed = false;
  std::int64_t seen_at = 0;
  std::vector<ScoutApplicant> applicants;
  std::vector<ScoutGroupMember> group_members;

  friend bool operator==(const ScoutSnapshot&, const ScoutSnapshot&) = default;
};

}  // namespace qm::scout

namespace qm::json {

template <>
struct Layout<scout::ScoutApplicantMember> {
  static constexpr std::string_view name = "ScoutApplicantMember";
  // `realmRegion` is the one key marked omit_absent: without a value it is left out of the output.
  static constexpr auto fields = std::tuple{
      field("fullName", &scout::ScoutApplicantMember::full_name),
      field("realmSlug", &scout::ScoutApplicantMember::realm_slug),
      field("region", &scout::ScoutApplicantMember::region),
      field("realmRegion", &scout::ScoutApplicantMember::realm_region, omit_absent),
      field("classFile", &scout::ScoutApplicantMember::class_file),
      field("specId", &scout::ScoutApplicantMember::spec_id),
      field("role", &scout::ScoutApplicantMember::role),
      field("itemLevel", &scout::ScoutApplicantMember::item_level),
  };
};

template <>
struct Layout<scout::ScoutApplicant> {
  static constexpr std::string_view name = "ScoutApplicant";
  static constexpr auto fields = std::tuple{
      field("applicantId", &scout::ScoutApplicant::applicant_id),
      field("status", &scout::ScoutApplicant::status),
      field("members", &scout::ScoutApplicant::members),
  };
};

template <>
struct Layout<scout::ScoutGroupMember> {
  static constexpr std::string_view name = "ScoutGroupMember";
  static constexpr auto fields = std::tuple{
      field("fullName", &scout::ScoutGroupMember::full_name),
      field("realmSlug", &scout::ScoutGroupMember::realm_slug),
      field("classFile", &scout::ScoutGroupMember::class_file),
      field("role", &scout::ScoutGroupMember::role),
      field("specId", &scout::ScoutGroupMember::spec_id),
  };
};

template <>
struct Layout<scout::ScoutSnapshot> {
  static constexpr std::string_view name = "ScoutSnapshot";
  // Nothing is marked required, since the check for `sessionId` is made on the raw JSON in
  // decode_scout_snapshot. Snapshots from the add-on are read by scout_snapshot_from_json, not
  // through this table, so a new field has to be added in both places.
  static constexpr auto fields = std::tuple{
      field("sessionId", &scout::ScoutSnapshot::session_id),
      field("region", &scout::ScoutSnapshot::region),
      field("keystoneLevel", &scout::ScoutSnapshot::keystone_level),
      field("seq", &scout::ScoutSnapshot::seq),
      field("sessionClosed", &scout::ScoutSnapshot::session_closed),
      field("seenAt", &scout::ScoutSnapshot::seen_at),
      field("applicants", &scout::ScoutSnapshot::applicants),
      field("groupMembers", &scout::ScoutSnapshot::group_members),
  };
};

}  // namespace qm::json
