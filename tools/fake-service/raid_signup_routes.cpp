/*
 * Holds one raid roster and answers requests to read it, delete a signup or mark attendance. Each
 * handler first passes through `answered_early`, which logs the request and may send a canned
 * answer or a 401; only then does it touch the roster under this class's own mutex. After each
 * change made by a handler the totals are counted again from the signups, so the two agree when
 * the lock is released. Two builders supply data: one with fixed dates, which the routes start
 * with, and one dated around the current day.
 */
#include "fake-service/raid_signup_routes.hpp"

#include "common/text/text.hpp"
#include "common/time/rfc3339.hpp"
#include "json/codec.hpp"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace fake_service {

using qm::raid_signups::RaidSignup;
using qm::raid_signups::RaidSignupList;
using qm::raid_signups::SignupTotals;

namespace {

// Shared by the delete and attendance handlers, so an unknown id reads the same from both.
const CannedAnswer NO_SUCH_SIGNUP{404, R"({"error":"signup not found"})"};

// Each signup falls into one availability group and one attendance group, so each set of three
// adds up to `total`. Words it doesn't know land in the last branch: an unknown availability
// counts as available, an unknown attendance as missing.
SignupTotals count(const std::vector<RaidSignup>& signups) {
  SignupTotals totals;
  for (const RaidSignup& signup : signups) {
    ++totals.total;
    if (signup.availability == "tentative") {
      ++totals.tentative;
    } else if (signup.availability == "absent") {
      ++totals.absent;
    } else {
      ++totals.available;
    }
    if (signup.attendance == "present") {
      ++totals.present;
    } else if (signup.attendance == "bench") {
      ++totals.bench;
    } else {
      ++totals.missing_attendance;
    }
  }
  return totals;
}

// Fills the fields that the samples share and leaves the note empty. The attendance starts as
// "unmarked", which `count` takes as missing.
RaidSignup sample_signup(std::string id, std::string event, std::string name, std::string class_file, std::string spec,
                         std::int64_t spec_id, std::string role, std::string availability) {
  RaidSignup signup;
  signup.id = std::move(id);
  signup.raid_event_id = std::move(event);
  // Made from the spec, so spec 73 gives "100200373"; two signups of the same spec would share an
  // id unless the caller replaces it.
  signup.discord_id = "1002003" + std::to_string(spec_id);
  signup.raid_key = "liberation-of-undermine";
  signup.raid_label = "Liberation of Undermine";
  // Copied, not moved as the other arguments are, because the name is needed again for `full_name`
  // and `discord_name` below.
  signup.character_name = name;
  signup.full_name = name + "-Stormrage";
  signup.realm_slug = "stormrage";
  signup.class_file = std::move(class_file);
  signup.spec_name = std::move(spec);
  signup.spec_id = spec_id;
  signup.role = std::move(role);
  signup.availability = std::move(availability);
  signup.attendance = "unmarked";
  signup.discord_name = name + "#raid";
  signup.created_at = "2026-01-05T18:00:00+00:00";
  signup.updated_at = "2026-01-05T18:00:00+00:00";
  return signup;
}

}  // namespace

// Every date here is fixed, so the roster is the same on each run and its values can be compared
// exactly.
RaidSignupList sample_raid_roster() {
  RaidSignupList roster;
  roster.raid_key = "liberation-of-undermine";
  roster.raid_label = "Liberation of Undermine";
  roster.events = {
      {"event-wed", roster.raid_key, "Wednesday progression", "2026-01-07T19:30:00+00:00", "recurring",
       "Every Wednesday", true, "2026-01-01T12:00:00+00:00", "2026-01-01T12:00:00+00:00"},
      {"event-sun", roster.raid_key, "Sunday alt run", "2026-01-11T18:00:00+00:00", "single", "", false,
       "2026-01-01T12:00:00+00:00", "2026-01-01T12:00:00+00:00"},
  };
  roster.signups = {
      sample_signup("signup-1", "event-wed", "Brannoc", "WARRIOR", "Protection", 73, "tank", "available"),
      sample_signup("signup-2", "event-wed", "Lirael", "PRIEST", "Holy", 257, "healer", "tentative"),
      sample_signup("signup-3", "event-wed", "Vexira", "DEATHKNIGHT", "Unholy", 252, "dps", "available"),
  };
  // Index 1 is Lirael, the second signup above; putting another one before her would move the
  // note.
  roster.signups[1].note = "Late by 15 minutes";
  // Counted once the signups are in place: 3 in total, 2 available, 1 tentative, and all 3 missing
  // attendance.
  roster.totals = count(roster.signups);
  return roster;
}

// Dates are worked out from the clock at the call, so the events stay current whenever the service
// is started. Two calls on different days give different rosters.
RaidSignupList sample_guild_roster() {
  using namespace std::chrono;
  // Midnight UTC of the current day; the hours added below are therefore UTC as well.
  const auto today = floor<days>(system_clock::now());
  // Takes the clock's own precision so that sums of days, hours or minutes all convert to it, then
  // cuts to whole seconds for the text.
  const auto at = [](sys_time<system_clock::duration> time) { return qm::format_rfc3339_utc(floor<seconds>(time)); };
  // 20:00 UTC five days ago: on 10 January this is 5 January at 20:00. It precedes both events.
  const std::string signed_up = at(today - days(5) + hours(20));

  RaidSignupList roster;
  roster.raid_key = "liberation-of-undermine";
  roster.raid_label = "Liberation of Undermine";
  roster.events = {
      {"event-wed", roster.raid_key, "Heroic progression", at(today + hours(19) + minutes(30)), "recurring",
       "Every Wednesday", true, signed_up, signed_up},
      {"event-sun", roster.raid_key, "Sunday alt run", at(today + days(3) + hours(18)), "single", "", true, signed_up,
       signed_up},
  };
  // Pointers to literals let the table below be constexpr; the strings are made when each row
  // becomes a signup.
  struct Entry {
    const char* event;
    const char* name;
    const char* class_file;
    const char* spec;
    std::int64_t spec_id;
    const char* role;
    const char* availability;
    const char* attendance;
    const char* note;
  };
  // Tonight's raid is under way: most of the group is marked, the late and the unsure are not yet.
  constexpr Entry kEntries[] = {
      {"event-wed", "Brannoc", "WARRIOR", "Protection", 73, "tank", "available", "present", ""},
      {"event-wed", "Thornveil", "PALADIN", "Protection", 66, "tank", "available", "present",
       "Can swap to Retribution for Stix"},
      {"event-wed", "Lirael", "PRIEST", "Holy", 257, "healer", "tentative", "unmarked", "Late by 15 minutes"},
      {"event-wed", "Mossbloom", "DRUID", "Restoration", 105, "healer", "available", "present", ""},
      {"event-wed", "Sennara", "SHAMAN", "Restoration", 264, "healer", "available", "present", ""},
      {"event-wed", "Kaelthorn", "EVOKER", "Preservation", 1468, "healer", "available", "bench",
       "Happy to sit out Rik Reverb"},
      {"event-wed", "Vexira", "DEATHKNIGHT", "Unholy", 252, "dps", "available", "present", ""},
      {"event-wed", "Quillith", "MAGE", "Fire", 63, "dps", "available", "present", ""},
      {"event-wed", "Ashkarr", "WARLOCK", "Destruction", 267, "dps", "available", "present", ""},
      {"event-wed", "Fennick", "HUNTER", "Marksmanship", 254, "dps", "available", "present", ""},
      {"event-wed", "Sablewind", "ROGUE", "Assassination", 259, "dps", "available", "present", ""},
      {"event-wed", "Draveth", "DEMONHUNTER", "Havoc", 577, "dps", "available", "unmarked", ""},
      {"event-wed", "Ironvale", "WARRIOR", "Fury", 72, "dps", "available", "present", ""},
      {"event-wed", "Tsuyomi", "MONK", "Windwalker", 269, "dps", "tentative", "unmarked",
       "Might have to leave at 22:00"},
      {"event-wed", "Oriel", "PRIEST", "Shadow", 258, "dps", "absent", "unmarked", "Away this week, back on Sunday"},
      {"event-wed", "Grimtusk", "SHAMAN", "Enhancement", 263, "dps", "available", "bench", ""},
      {"event-sun", "Peppermoss", "DRUID", "Guardian", 104, "tank", "available", "unmarked", ""},
      {"event-sun", "Lumen", "PALADIN", "Holy", 65, "healer", "available", "unmarked", ""},
      {"event-sun", "Oriel", "PRIEST", "Shadow", 258, "dps", "available", "unmarked", ""},
      {"event-sun", "Zarvex", "MAGE", "Frost", 64, "dps", "available", "unmarked", ""},
      {"event-sun", "Kettleby", "HUNTER", "Beast Mastery", 253, "dps", "tentative", "unmarked",
       "Bringing a fresh alt, still gearing"},
      {"event-sun", "Nyxa", "WARLOCK", "Affliction", 265, "dps", "available", "unmarked", ""},
  };
  // Counted up before use, so ids run from "signup-1" to "signup-22" in table order. Adding a row
  // in the middle renumbers those after it.
  int number = 0;
  for (const Entry& entry : kEntries) {
    RaidSignup signup = sample_signup("signup-" + std::to_string(++number), entry.event, entry.name, entry.class_file,
                                      entry.spec, entry.spec_id, entry.role, entry.availability);
    // Replaces the id made from the spec, which would repeat here: Oriel has two rows with spec
    // 258. By number they get "1002004015" and "1002004019".
    signup.discord_id = "10020040" + std::to_string(number);
    // Overrides the "unmarked" that `sample_signup` put there.
    signup.attendance = entry.attendance;
    signup.note = entry.note;
    signup.created_at = signup.updated_at = signed_up;
    signup.warcraft_logs_url = "https://www.warcraftlogs.com/character/us/stormrage/" + qm::ascii_lower(entry.name);
    roster.signups.push_back(std::move(signup));
  }
  // The 22 rows give 18 available, 3 tentative and 1 absent, and by attendance 10 present, 2 on
  // the bench and 10 missing.
  roster.totals = count(roster.signups);
  return roster;
}

// The handlers keep `this`, so the object must outlive the server's use of them. `answered_early`
// has let go of the route book's lock by the time it returns, so a handler can then take the
// roster's lock without holding both.
RaidSignupRoutes::RaidSignupRoutes(FakeService& service) : roster_(sample_raid_roster()) {
  httplib::Server& server = service.server();

  server.Get("/v1/raid-signups", [this](const httplib::Request& request, httplib::Response& response) {
    if (answered_early(Endpoint::roster, Access::anyone, request, response)) return;
    // Works on a copy, so the officer flag of this one caller is not written into the shared
    // roster.
    RaidSignupList answer = roster();
    answer.officer = has_session(request);
    send_answer(response, {200, qm::json::encode(answer)});
  });

  server.Post(R"(/v1/raid-signups/(.+)/delete)", [this](const httplib::Request& request, httplib::Response& response) {
    if (answered_early(Endpoint::delete_signup, Access::signed_in, request, response)) return;
    std::lock_guard lock(mutex_);
    const std::string id = request.matches[1];
    // Removes every signup with the id and returns how many went; zero is the 404 case, and the
    // roster is then unchanged.
    const auto removed = std::erase_if(roster_.signups, [&](const RaidSignup& signup) { return signup.id == id; });
    if (removed == 0) return send_answer(response, NO_SUCH_SIGNUP);
    // Still under the lock, so a reader can't see the shorter list with the old totals.
    roster_.totals = count(roster_.signups);
    response.status = 204;
  });

  server.Post(
      R"(/v1/raid-signups/(.+)/attendance)", [this](const httplib::Request& request, httplib::Response& response) {
        if (answered_early(Endpoint::attendance, Access::signed_in, request, response)) return;
        // The last argument turns exceptions off: a body that isn't JSON gives a discarded value,
        // which is not an object and so ends in the 400 below.
        const auto body = nlohmann::json::parse(request.body, nullptr, false);
        // The tests must stay in this order: on a const value, reading a key that isn't there is
        // not allowed. The body is checked before the id, so a bad body for an unknown signup gets
        // 400, not 404.
        if (!body.is_object() || !body.contains("attendance") || !body["attendance"].is_string()) {
          return send_answer(response, {400, R"({"error":"attendance required"})"});
        }
        std::lock_guard lock(mutex_);
        // The iterator points into the shared roster, so the lock has to be held until the
        // response has been encoded.
        const auto signup = std::ranges::find(roster_.signups, std::string(request.matches[1]), &RaidSignup::id);
        if (signup == roster_.signups.end()) return send_answer(response, NO_SUCH_SIGNUP);
        // Any string is stored as sent. One such as "late" is kept on the signup and counted as
        // missing attendance.
        signup->attendance = body["attendance"].get<std::string>();
        // A fixed time rather than the clock, so the response can be compared exactly.
        signup->updated_at = "2026-01-07T21:00:00+00:00";
        roster_.totals = count(roster_.signups);
        send_answer(response, {200, qm::json::encode(qm::raid_signups::SignupResponse{*signup})});
      });
}

void RaidSignupRoutes::set_roster(RaidSignupList roster) {
  std::lock_guard lock(mutex_);
  // The totals are taken as the caller gave them and are counted again only when a handler changes
  // a signup, so the roster should come with totals that fit.
  roster_ = std::move(roster);
}

RaidSignupList RaidSignupRoutes::roster() const {
  std::lock_guard lock(mutex_);
  // A copy made under the lock; changing it has no effect on what is served. A handler that
  // already holds the lock should use `roster_` directly.
  return roster_;
}

}  // namespace fake_service
