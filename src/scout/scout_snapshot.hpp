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

namespace qm {

struct ScoutApplicantMember {
  std::string full_name;
  std::string realm_slug;
  std::string region = "US";
  std::optional<std::string> realm_region;  // "LATAM", "OCE", the add-on's own value, or none
  std::string class_file;
  std::int64_t spec_id = 0;
  std::string role;
  std::int64_t item_level = 0;

  friend bool operator==(const ScoutApplicantMember&, const ScoutApplicantMember&) = default;
};

template <>
struct json::Layout<ScoutApplicantMember> {
  static constexpr std::string_view name = "ScoutApplicantMember";
  static constexpr auto fields = std::tuple{
      json::field("fullName", &ScoutApplicantMember::full_name),
      json::field("realmSlug", &ScoutApplicantMember::realm_slug),
      json::field("region", &ScoutApplicantMember::region),
      json::field("realmRegion", &ScoutApplicantMember::realm_region, json::omit_absent),
      json::field("classFile", &ScoutApplicantMember::class_file),
      json::field("specId", &ScoutApplicantMember::spec_id),
      json::field("role", &ScoutApplicantMember::role),
      json::field("itemLevel", &ScoutApplicantMember::item_level),
  };
};

struct ScoutApplicant {
  std::int64_t applicant_id = 0;
  std::string status = "unknown";
  std::vector<ScoutApplicantMember> members;

  friend bool operator==(const ScoutApplicant&, const ScoutApplicant&) = default;
};

template <>
struct json::Layout<ScoutApplicant> {
  static constexpr std::string_view name = "ScoutApplicant";
  static constexpr auto fields = std::tuple{
      json::field("applicantId", &ScoutApplicant::applicant_id),
      json::field("status", &ScoutApplicant::status),
      json::field("members", &ScoutApplicant::members),
  };
};

struct ScoutGroupMember {
  std::string full_name;
  std::string realm_slug;
  std::string class_file;
  std::string role;
  std::optional<std::int64_t> spec_id;

  friend bool operator==(const ScoutGroupMember&, const ScoutGroupMember&) = default;
};

template <>
struct json::Layout<ScoutGroupMember> {
  static constexpr std::string_view name = "ScoutGroupMember";
  static constexpr auto fields = std::tuple{
      json::field("fullName", &ScoutGroupMember::full_name),   json::field("realmSlug", &ScoutGroupMember::realm_slug),
      json::field("classFile", &ScoutGroupMember::class_file), json::field("role", &ScoutGroupMember::role),
      json::field("specId", &ScoutGroupMember::spec_id),
  };
};

struct ScoutSnapshot {
  std::string session_id;
  std::string region = "US";
  std::optional<std::int64_t> keystone_level;
  std::int64_t seq = 0;
  bool session_closed = false;
  std::int64_t seen_at = 0;
  std::vector<ScoutApplicant> applicants;
  std::vector<ScoutGroupMember> group_members;

  friend bool operator==(const ScoutSnapshot&, const ScoutSnapshot&) = default;
};

template <>
struct json::Layout<ScoutSnapshot> {
  static constexpr std::string_view name = "ScoutSnapshot";
  static constexpr auto fields = std::tuple{
      json::field("sessionId", &ScoutSnapshot::session_id),
      json::field("region", &ScoutSnapshot::region),
      json::field("keystoneLevel", &ScoutSnapshot::keystone_level),
      json::field("seq", &ScoutSnapshot::seq),
      json::field("sessionClosed", &ScoutSnapshot::session_closed),
      json::field("seenAt", &ScoutSnapshot::seen_at),
      json::field("applicants", &ScoutSnapshot::applicants),
      json::field("groupMembers", &ScoutSnapshot::group_members),
  };
};

}  // namespace qm
