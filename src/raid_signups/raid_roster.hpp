/*
 * Holds the roster's data types and, in qm::json, the layouts that tie their members to the
 * service's keys. RaidSignupList is the whole answer and nests RaidEvent, SignupTotals and the
 * RaidSignup of the included header, each with a layout of its own. SignupResponse is the smaller
 * answer that wraps one sign-up. A new member needs a line in its layout too, or it is neither
 * read nor written.
 */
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

namespace qm::raid_signups {

// The dates stay the text the service sent; nothing here parses them or checks their form.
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

// These numbers come from the service and are not compared with the sign-ups here, so code that
// changes the list must not expect them to follow.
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

// The defaulted comparison goes through the nested types and needs their operator== as well.
// Vectors compare in order, so the same sign-ups in another order make a different roster.
struct RaidSignupList {
  std::string raid_key;
  std::string raid_label;
  std::vector<RaidEvent> events;
  std::vector<RaidSignup> signups;
  SignupTotals totals;
  bool officer = false;

  friend bool operator==(const RaidSignupList&, const RaidSignupList&) = default;
};

// The service's answer to an attendance change.
struct SignupResponse {
  RaidSignup signup;
};

}  // namespace qm::raid_signups

namespace qm::json {

// The specialization has to be declared before anything uses the layout of RaidEvent, hence its
// place beside the type.
template <>
struct Layout<raid_signups::RaidEvent> {
  static constexpr std::string_view name = "RaidEvent";
  static constexpr auto fields = std::tuple{
      field("id", &raid_signups::RaidEvent::id).required(),
      field("raidKey", &raid_signups::RaidEvent::raid_key).required(),
      field("label", &raid_signups::RaidEvent::label).required(),
      field("startsAt", &raid_signups::RaidEvent::starts_at).required(),
      field("kind", &raid_signups::RaidEvent::kind).required(),
      field("recurringRule", &raid_signups::RaidEvent::recurring_rule).required(),
      field("active", &raid_signups::RaidEvent::active).required(),
      field("createdAt", &raid_signups::RaidEvent::created_at).required(),
      field("updatedAt", &raid_signups::RaidEvent::updated_at).required(),
  };
};

// A missing count fails the reading instead of passing for zero.
template <>
struct Layout<raid_signups::SignupTotals> {
  static constexpr std::string_view name = "SignupTotals";
  static constexpr auto fields = std::tuple{
      field("total", &raid_signups::SignupTotals::total).required(),
      field("available", &raid_signups::SignupTotals::available).required(),
      field("tentative", &raid_signups::SignupTotals::tentative).required(),
      field("absent", &raid_signups::SignupTotals::absent).required(),
      field("present", &raid_signups::SignupTotals::present).required(),
      field("bench", &raid_signups::SignupTotals::bench).required(),
      field("missingAttendance", &raid_signups::SignupTotals::missing_attendance).required(),
  };
};

// An answer without "events" is still read, while one without "signups" is refused, even if there
// are none to list.
template <>
struct Layout<raid_signups::RaidSignupList> {
  static constexpr std::string_view name = "RaidSignupList";
  static constexpr auto fields = std::tuple{
      field("raidKey", &raid_signups::RaidSignupList::raid_key).required(),
      field("raidLabel", &raid_signups::RaidSignupList::raid_label).required(),
      field("events", &raid_signups::RaidSignupList::events),
      field("signups", &raid_signups::RaidSignupList::signups).required(),
      field("totals", &raid_signups::RaidSignupList::totals).required(),
      field("officer", &raid_signups::RaidSignupList::officer).required(),
  };
};

// The sign-up sits under a "signup" key, so this wrapper is decoded first and the member taken
// out.
template <>
struct Layout<raid_signups::SignupResponse> {
  static constexpr std::string_view name = "SignupResponse";
  static constexpr auto fields = std::tuple{
      field("signup", &raid_signups::SignupResponse::signup).required(),
  };
};

}  // namespace qm::json
