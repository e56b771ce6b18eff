#pragma once
// The roster of one raid as the web service answers it: its dates, the sign-ups and the counts
// the service made over them, and whether the viewer may act as an officer. Read strictly (every
// key but `events` is required) and handed to the page unchanged.
#include "json/record.hpp"
#include "raid_signups/raid_signup.hpp"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct RaidEvent {
  std::string id;
  std::string raid_key;
  std::string label;
  std::string starts_at;
  std::string kind;
  std::string recurring_rule;
  bool active = false;
  std::string created_at;
  std::string updated_at;

  friend bool operator==(const RaidEvent&, const RaidEvent&) = default;
};

template <>
struct json::Layout<RaidEvent> {
  static constexpr std::string_view name = "RaidEvent";
  static constexpr auto fields = std::tuple{
      json::field("id", &RaidEvent::id).required(),
      json::field("raidKey", &RaidEvent::raid_key).required(),
      json::field("label", &RaidEvent::label).required(),
      json::field("startsAt", &RaidEvent::starts_at).required(),
      json::field("kind", &RaidEvent::kind).required(),
      json::field("recurringRule", &RaidEvent::recurring_rule).required(),
      json::field("active", &RaidEvent::active).required(),
      json::field("createdAt", &RaidEvent::created_at).required(),
      json::field("updatedAt", &RaidEvent::updated_at).required(),
  };
};

struct SignupTotals {
  std::uint64_t total = 0;
  std::uint64_t available = 0;
  std::uint64_t tentative = 0;
  std::uint64_t absent = 0;
  std::uint64_t present = 0;
  std::uint64_t bench = 0;
  std::uint64_t missing_attendance = 0;

  friend bool operator==(const SignupTotals&, const SignupTotals&) = default;
};

template <>
struct json::Layout<SignupTotals> {
  static constexpr std::string_view name = "SignupTotals";
  static constexpr auto fields = std::tuple{
      json::field("total", &SignupTotals::total).required(),
      json::field("available", &SignupTotals::available).required(),
      json::field("tentative", &SignupTotals::tentative).required(),
      json::field("absent", &SignupTotals::absent).required(),
      json::field("present", &SignupTotals::present).required(),
      json::field("bench", &SignupTotals::bench).required(),
      json::field("missingAttendance", &SignupTotals::missing_attendance).required(),
  };
};

struct RaidSignupList {
  std::string raid_key;
  std::string raid_label;
  std::vector<RaidEvent> events;
  std::vector<RaidSignup> signups;
  SignupTotals totals;
  bool officer = false;

  friend bool operator==(const RaidSignupList&, const RaidSignupList&) = default;
};

template <>
struct json::Layout<RaidSignupList> {
  static constexpr std::string_view name = "RaidSignupList";
  static constexpr auto fields = std::tuple{
      json::field("raidKey", &RaidSignupList::raid_key).required(),
      json::field("raidLabel", &RaidSignupList::raid_label).required(),
      json::field("events", &RaidSignupList::events),
      json::field("signups", &RaidSignupList::signups).required(),
      json::field("totals", &RaidSignupList::totals).required(),
      json::field("officer", &RaidSignupList::officer).required(),
  };
};

// The service's answer to an attendance change.
struct SignupResponse {
  RaidSignup signup;
};

template <>
struct json::Layout<SignupResponse> {
  static constexpr std::string_view name = "SignupResponse";
  static constexpr auto fields = std::tuple{
      json::field("signup", &SignupResponse::signup).required(),
  };
};

}  // namespace qm
