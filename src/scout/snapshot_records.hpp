#pragma once
// Reads the records inside a decoded snapshot from free JSON values. The add-on's output is taken
// as it comes: a missing or mistyped field takes its default, and an element that is not an
// object gives a record of defaults. None of these fails.
#include "json/value.hpp"
#include "scout/scout_snapshot.hpp"

#include <vector>

namespace qm::scout {

ScoutApplicant scout_applicant_from_json(const json::Value& value);
ScoutApplicantMember scout_applicant_member_from_json(const json::Value& value);
ScoutGroupMember scout_group_member_from_json(const json::Value& value);

// One record per element, in order.
std::vector<ScoutApplicantMember> collect_scout_applicant_members(const json::Array& elements);
std::vector<ScoutGroupMember> collect_scout_group_members(const json::Array& elements);

// The snapshot's own fields read with the same leniency; `sessionId` is left to the caller.
ScoutSnapshot scout_snapshot_from_json(const json::Value& document);

}  // namespace qm::scout
