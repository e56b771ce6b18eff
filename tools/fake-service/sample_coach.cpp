/*
 * Makes up a coach's data for whatever guild slug it is asked about and returns it as JSON text.
 * Small helpers build the values: element and spec describe a tree of page components, while
 * finding and activity_entry supply the fields that entries have in common. A guild's findings and
 * activity are created on its first use and then kept, so later answers are added to them and
 * clear empties the findings alone. Dossiers, reports and fights keep no state and are built anew
 * for each request. Most times are epoch milliseconds counted from the present; dossiers carry
 * fixed date strings and fights carry offsets from zero.
 */
#include "fake-service/sample_coach.hpp"

#include <chrono>

namespace fake_service {

namespace {

using nlohmann::json;

// Milliseconds, the unit of now_ms(), so these can be added to and taken from its result directly;
// an hour is 3,600,000. They are 64-bit because present-day epoch milliseconds do not fit in 32
// bits.
constexpr std::int64_t kMinute = 60'000;
constexpr std::int64_t kHour = 60 * kMinute;

// The sample guild's last two raid nights on Warcraft Logs, newest first, with their pulls.
struct SampleReport {
  // The first report's code is also written out in the argsPreview texts of sample_activity and
  // SampleCoach::answer, so a change here has to be repeated there.
  const char* code;
  const char* title;
  // Counted back from the time of the request, so the reports move along with the clock: 2 gives a
  // start 7,200,000 ms before now.
  std::int64_t hours_ago;
};
// The order matters: findings and answers cite entry 0 as the progression night, and sample_fights
// picks the farm pulls by comparing with the code of entry 1.
constexpr SampleReport kReports[] = {
    {"aBcD1234xYz", "Liberation of Undermine, Heroic progression", 2},
    {"qRsT5678uVw", "Liberation of Undermine, Heroic farm", 50},
};

// One component of a page tree. `children` holds the names of other elements in the same spec, not
// the elements themselves, and the field is left out altogether for a component without any.
json element(const char* type, json props, std::vector<std::string> children = {}) {
  json value = {{"type", type}, {"props", std::move(props)}};
  if (!children.empty()) value["children"] = std::move(children);
  return value;
}

// A flat tree: `elements` maps names to components, and `root` has to be one of those names. A
// name used in a child list has to be a key of the same map too.
json spec(const char* root, json elements) { return {{"root", root}, {"elements", std::move(elements)}}; }

// The pull number goes into both the label and the link's fragment: 14 gives "Pull 14 on Warcraft
// Logs" and a link ending in "#fight=14".
json report_citation(const char* report_code, int fight) {
  return {
      {"label", "Pull " + std::to_string(fight) + " on Warcraft Logs"},
      {"url", std::string("https://www.warcraftlogs.com/reports/") + report_code + "#fight=" + std::to_string(fight)},
      {"kind", "wcl"}};
}

// The fields shared by every finding. Callers then add the richer form under "frame", "panel" or
// "canvas"; title and body remain as the plain text beside it. `citations` should be a JSON array,
// empty when there is nothing to cite.
json finding(const std::string& guild, const std::string& id, const char* severity, const std::string& title,
             const std::string& body, json citations, std::int64_t created_at) {
  return {{"id", id},
          {"guildSlug", guild},
          {"severity", severity},
          {"title", title},
          {"body", body},
          {"citations", std::move(citations)},
          {"createdAt", created_at}};
}

// A finding of the current form: a v3 frame with its alerts, metrics, evidence, timeline,
// next-pull actions, a player callout and its sources.
json frame_finding(const std::string& guild, std::int64_t created_at) {
  // Used three times below: for the finding, for the frame and for the SourceTray at the end of
  // the tree, so all three list the same pulls.
  const json citations = {report_citation(kReports[0].code, 14), report_citation(kReports[0].code, 15)};
  json value = finding(guild, "sample-frame-rik", "warning", "Rik Reverb: amplifier soaks land late",
                       "Two of the last three wipes started with a missed amplifier soak.", citations, created_at);
  // Title, severity, citations and time repeat those of the finding around the frame and need
  // changing together. In these nested lists nlohmann makes an object where each item is a pair
  // that begins with a string, and an array otherwise: {14, 15, 16} is an array, and so is a list
  // of items that are objects themselves. Several rows and items leave out fields such as
  // "detail", "trend" or "severity", so the sample also shows entries with only some of them.
  value["frame"] = {
      {"v", 3},
      {"kind", "coach-ui-frame"},
      {"title", "Rik Reverb: amplifier soaks land late"},
      {"severity", "warning"},
      {"scope", "encounter"},
      {"phase", "P1"},
      {"pullRefs", {14, 15, 16}},
      {"citations", citations},
      {"createdAt", created_at},
      {"data",
       {{"spec",
         spec("frame",
              {{"frame", element("CoachFrame",
                                 {{"title", "Rik Reverb: amplifier soaks land late"},
                                  {"eyebrow", "Heroic · pulls 14 to 16"},
                                  {"summary", "The **second soak** of each set comes in after :time[0:04] on average."},
                                  {"severity", "warning"},
                                  {"scope", "encounter"},
                                  {"phase", "P1"}},
                                 {"alerts", "grid", "evidence", "timeline", "actions", "callout", "sources"})},
               {"alerts", element("AlertLane", {{"title", "Watch next pull"}}, {"alert"})},
               {"alert", element("RaidAlert", {{"title", "Second amplifier unsoaked on pulls 14 and 15"},
                                               {"body", "Sound Cloud hits the raid for :dmg[1.2M] when it lands."},
                                               {"severity", "critical"},
                                               {"pullRefs", {14, 15}},
                                               {"owner", "Group 2"},
                                               {"timing", "0:48, 1:52"}})},
               {"grid", element("FrameGrid", {{"columns", 2}}, {"metrics", "insight"})},
               {"metrics", element("MetricGrid", {{"items",
                                                   {{{"label", "Soak delay"},
                                                     {"value", "4.1 s"},
                                                     {"detail", "target under 2 s"},
                                                     {"trend", "bad"},
                                                     {"severity", "warning"}},
                                                    {{"label", "Best pull"}, {"value", "38%"}, {"trend", "good"}},
                                                    {{"label", "Pulls tonight"}, {"value", "16"}}}}})},
               {"insight", element("InsightCard", {{"title", "Why it slips"},
                                                   {"body", "Group 2 moves after the knock-back instead of before it."},
                                                   {"tone", "evidence"}})},
               {"evidence",
                element("EvidenceTable", {{"columns", {"Pull", "Soak delay", "Source"}},
                                          {"rows",
                                           {{{"label", "Pull 14"},
                                             {"value", "4.8 s"},
                                             {"detail", "Lirael and Vexira late"},
                                             {"source", "WCL"},
                                             {"tone", "warning"}},
                                            {{"label", "Pull 15"}, {"value", "3.9 s"}, {"source", "WCL"}},
                                            {{"label", "Pull 16"}, {"value", "1.7 s"}, {"source", "WCL"}}}}})},
               {"timeline",
                element("Timeline", {{"title", "Pull 15"},
                                     {"events",
                                      {{{"time", "0:48"}, {"label", "First amplifiers"}},
                                       {{"time", "0:52"}, {"label", "Second soak missed"}, {"severity", "critical"}},
                                       {{"time", "1:10"}, {"label", "Wipe called"}, {"severity", "warning"}}}}})},
               {"actions",
                element("ActionDock",
                        {{"title", "Next pull"},
                         {"items",
                          {{{"action", "Group 2 pre-positions on the second amplifier before the knock-back"},
                            {"owner", "Group 2"},
                            {"priority", "high"}},
                           {{"action", "Call the soak at 0:46"}, {"owner", "Raid lead"}, {"timing", "0:46"}}}}})},
               {"callout", element("PlayerCallout", {{"player", "Vexira"},
                                                     {"className", "deathknight"},
                                                     {"role", "dps"},
                                                     {"summary", "Late on the second soak in three of four pulls."},
                                                     {"patterns", {"Finishes the cast before moving"}},
                                                     {"stats", {{{"label", "Soaks missed"}, {"value", "3"}}}}})},
               {"sources", element("SourceTray", {{"citations", citations}})}})}}}};
  return value;
}

// A finding of the older form the page still draws: a v2 panel of the legacy components.
json panel_form_finding(const std::string& guild, std::int64_t created_at) {
  const json citations = {report_citation(kReports[0].code, 9)};
  // Severity "tip" and the title appear again inside the panel, and the single citation is shared
  // by both levels.
  json value =
      finding(guild, "sample-panel-stix", "tip", "Stix Bunkershredder: bombs dropped in the path",
              "Scrap bombs land in the tank path; move the drop spot to the left wall.", citations, created_at);
  // Unlike the v3 frame, the panel carries its advice outside the component tree as well, in
  // "suggest" and "failureModes". The tree hangs from "layout", whose "section" holds five further
  // elements by name; renaming one means changing the child list and the key together.
  value["panel"] = {
      {"v", 2},
      {"kind", "coach-ui"},
      {"severity", "tip"},
      {"title", "Stix Bunkershredder: bombs dropped in the path"},
      {"scope", "session"},
      {"phase", "P2"},
      {"pullRefs", {9, 10}},
      {"suggest", "Drop the scrap bombs on the **left wall**, away from the tank path."},
      {"failureModes", {"Bombs dropped on the tank", "Ball rolled through two bombs"}},
      {"citations", citations},
      {"data",
       {{"spec",
         spec(
             "layout",
             {{"layout", element("CoachLayout", {{"mode", "analysis"}}, {"header", "section", "dossier", "plan"})},
              {"header", element("FindingHeader", {{"title", "Bomb drops in the tank path"},
                                                   {"eyebrow", "Stix Bunkershredder"},
                                                   {"severity", "tip"},
                                                   {"phase", "P2"}})},
              {"section",
               element("Section", {{"title", "What the logs show"}}, {"text", "metric", "trend", "evidence", "pulls"})},
              {"text", element("TextBlock", {{"body", "Most bombs land within 8 yards of :class[Brannoc]{warrior}."}})},
              {"metric", element("MetricRow", {{"label", "Bombs in the tank path"},
                                               {"value", "7"},
                                               {"detail", "over the last two pulls"},
                                               {"trend", "bad"}})},
              {"trend",
               element("TrendStrip",
                       {{"label", "Bombs in the path per pull"}, {"points", {9, 8, 7, 4}}, {"unit", "bombs"}})},
              {"evidence",
               element("EvidenceList", {{"items",
                                         {{{"label", "Pull 9: four bombs on the tank"}, {"source", "WCL"}},
                                          {{"label", "Pull 10: ball rolled through two bombs"}, {"source", "WCL"}}}}})},
              {"pulls",
               element("PullTimeline", {{"events",
                                         {{{"time", "1:05"}, {"label", "First bomb set"}},
                                          {{"time", "1:40"}, {"label", "Ball released"}, {"severity", "warning"}}}}})},
              {"dossier",
               element("PlayerDossier", {{"player", "Brannoc"},
                                         {"className", "warrior"},
                                         {"role", "tank"},
                                         {"summary", "Holds Stix on the right side, where most bombs land."}})},
              {"plan",
               element("ActionList", {{"items",
                                       {{{"action", "Mark the left wall with a star"}, {"owner", "Raid lead"}},
                                        {{"action", "Bomb carriers call their drop"}, {"done", true}}}}})}})}}}};
  return value;
}

// A canvas panel drawn as a titled frame around one component.
json canvas_panel(const char* id, const char* title, const char* severity, json body) {
  // Title and severity are written twice, once on the panel and once on the CoachFrame inside it.
  // The names "frame" and "body" can be the same in each panel because every panel has a spec of
  // its own, with its own element map.
  return {
      {"id", id},
      {"title", title},
      {"severity", severity},
      {"spec", spec("frame", {{"frame", element("CoachFrame", {{"title", title}, {"severity", severity}}, {"body"})},
                              {"body", std::move(body)}})}};
}

// A finding that lays out the coach canvas (a v1 canvas): the night at a glance on top, the
// pull trend beside it and the next-pull plan docked below.
json canvas_finding(const std::string& guild, std::int64_t created_at) {
  // Nothing is cited here, and json::array() makes the field an empty list; a default-built json
  // would be written as null.
  json value = finding(guild, "sample-canvas-night", "info", "Tonight at a glance",
                       "The coach's board for tonight's progression.", json::array(), created_at);
  // The canvas is a list of operations in order, each naming a slot and carrying a whole panel:
  // "set" for the hero slot, "append" for main and dock. The trend's last point, 38, agrees with
  // the best pull shown in the hero panel.
  value["canvas"] = {
      {"v", 1},
      {"kind", "coach-ui-canvas"},
      {"ops",
       {{{"op", "set"},
         {"slot", "hero"},
         {"panel", canvas_panel("night", "Tonight at a glance", "info",
                                element("MetricGrid", {{"items",
                                                        {{{"label", "Pulls"}, {"value", "16"}},
                                                         {{"label", "Best"}, {"value", "Rik Reverb 38%"}},
                                                         {{"label", "Kills"}, {"value", "2 of 8"}}}}}))}},
        {{"op", "append"},
         {"slot", "main"},
         {"panel",
          canvas_panel("rik-trend", "Rik Reverb progress", "warning",
                       element("TrendStrip",
                               {{"label", "Boss health at wipe"}, {"points", {71, 58, 52, 44, 38}}, {"unit", "%"}}))}},
        {{"op", "append"},
         {"slot", "dock"},
         {"panel", canvas_panel("next-pull", "Next pull", "info",
                                element("ActionDock", {{"items",
                                                        {{{"action", "Group 2 pre-positions for the second soak"},
                                                          {"priority", "high"}},
                                                         {{"action", "Lust on the second intermission"}}}}}))}}}}};
  return value;
}

// The fields common to all activity entries; callers add those that belong to the kind, such as
// "toolName" for a tool call or "text" for thinking.
json activity_entry(const std::string& guild, const std::string& id, const char* kind, std::int64_t created_at) {
  return {{"id", id}, {"guildSlug", guild}, {"kind", kind}, {"createdAt", created_at}};
}

// One tool call as two entries, start and end. Both carry `id` as toolCallId, which ties them
// together, while their own ids get "-start" and "-end" to stay distinct. `took` is in
// milliseconds: a call started at t with 900 ends at t + 900.
json tool_entries(const std::string& guild, const std::string& id, const char* tool, const std::string& args,
                  const std::string& result, std::int64_t started_at, std::int64_t took) {
  json start = activity_entry(guild, id + "-start", "tool-start", started_at);
  start["toolName"] = tool;
  start["toolCallId"] = id;
  // The arguments appear on the start entry only and the result on the end entry only.
  start["argsPreview"] = args;
  json end = activity_entry(guild, id + "-end", "tool-end", started_at + took);
  end["toolName"] = tool;
  end["toolCallId"] = id;
  end["resultPreview"] = result;
  return json::array({start, end});
}

// Entries run from oldest to newest, at six, five and four minutes before `now`, which puts them
// all ahead of the frame finding that guild() dates three minutes back.
json sample_activity(const std::string& guild, std::int64_t now) {
  json entries =
      tool_entries(guild, "call-reports", "wcl.guild_reports", R"({"limit":12})", "2 reports", now - 6 * kMinute, 900);
  // The second call's entries are moved over one by one to keep the list flat; pushing the
  // returned array as a whole would nest it as a single element.
  for (json& entry : tool_entries(guild, "call-fights", "wcl.fights", R"({"report":"aBcD1234xYz"})", "16 fights",
                                  now - 5 * kMinute, 1400)) {
    entries.push_back(std::move(entry));
  }
  json thinking = activity_entry(guild, "thinking-1", "thinking", now - 4 * kMinute);
  thinking["text"] = "Comparing the soak timings of pulls 14 to 16.";
  entries.push_back(std::move(thinking));
  return entries;
}

// Built from fixed text, with only the guild slug varying, so repeated requests for one guild give
// the same observations. Their times are ISO strings rather than the millisecond numbers used for
// findings and activity.
json sample_dossiers(const std::string& guild) {
  // Captures `guild` by reference, which holds because the lambda is used only before this
  // function returns.
  const auto observation = [&](const char* id, const char* subject, std::int64_t encounter, const char* title,
                               const char* body, double confidence) {
    return json{{"id", id},
                {"guildSlug", guild},
                {"subjectType", "player"},
                {"subjectKey", subject},
                {"encounterId", encounter},
                {"title", title},
                {"body", body},
                {"visibility", "officers"},
                {"confidence", confidence},
                {"createdAt", "2026-12-02T20:00:00+00:00"},
                {"updatedAt", "2026-12-16T21:30:00+00:00"}};
  };
  // Encounter 3011 is the id that sample_fights gives Rik Reverb, so the first observation can be
  // matched to those pulls.
  return {{"observations",
           {observation("obs-vexira", "Vexira-Stormrage", 3011, "Late on the second soak",
                        "Finishes her cast before moving on Rik Reverb's second amplifier.", 0.8),
            observation("obs-lirael", "Lirael-Stormrage", 3012, "Strong on the bomb phase",
                        "Keeps the tank topped through Stix Bunkershredder's bomb sets.", 0.7)}}};
}

json sample_reports(const std::string& guild, std::int64_t now) {
  json reports = json::array();
  for (const SampleReport& report : kReports) {
    // Each night lasts three hours from its start. With `hours_ago` 2 the newest report ends an
    // hour after `now`, as a raid still under way; with 50 the other one ended 47 hours ago.
    const std::int64_t start = now - report.hours_ago * kHour;
    reports.push_back({{"code", report.code},
                       {"title", report.title},
                       {"startTime", start},
                       {"endTime", start + 3 * kHour},
                       {"zoneId", 44},
                       {"zoneName", "Liberation of Undermine"}});
  }
  return {{"guildSlug", guild}, {"reports", reports}};
}

// The pulls of one report, with times as offsets from the first pull. Only the farm report's code
// selects the farm list; any other code, an unknown or empty one included, gets the progression
// pulls, and the answer repeats the code it was given.
json sample_fights(const std::string& report_code) {
  struct Pull {
    const char* boss;
    std::int64_t encounter;
    std::int64_t seconds;
    bool kill;
    double boss_percent;
  };
  // `report_code` is a std::string, so this compares the characters and not the pointers.
  const bool farm = report_code == kReports[1].code;
  const std::vector<Pull> pulls = farm ? std::vector<Pull>{{"Vexie and the Geargrinders", 3009, 312, true, 0},
                                                           {"Cauldron of Carnage", 3010, 345, true, 0}}
                                       : std::vector<Pull>{{"Cauldron of Carnage", 3010, 351, true, 0},
                                                           {"Rik Reverb", 3011, 204, false, 52.4},
                                                           {"Rik Reverb", 3011, 268, false, 38.1},
                                                           {"Rik Reverb", 3011, 301, false, 41.7}};
  json fights = json::array();
  // Milliseconds since the first pull began, while the pull lengths above are in seconds.
  std::int64_t at = 0;
  for (std::size_t index = 0; index < pulls.size(); ++index) {
    const Pull& pull = pulls[index];
    // Fight ids start at 1. Durations are turned into milliseconds, and a kill has 0 for both
    // percentages; a wipe at 52.4 gives a fightPercentage of about 41.92.
    fights.push_back({{"id", index + 1},
                      {"name", pull.boss},
                      {"encounterId", pull.encounter},
                      {"difficulty", 4},
                      {"difficultyLabel", "Heroic"},
                      {"startTime", at},
                      {"endTime", at + pull.seconds * 1000},
                      {"durationMs", pull.seconds * 1000},
                      {"kill", pull.kill},
                      {"bossPercentage", pull.boss_percent},
                      {"fightPercentage", pull.kill ? 0.0 : pull.boss_percent * 0.8}});
    // Leaves two minutes between pulls: the first progression pull lasts 351 s, ending at 351,000,
    // and the next starts at 471,000.
    at += (pull.seconds + 120) * 1000;
  }
  return {{"reportCode", report_code}, {"fights", fights}};
}

// At most `max_bytes` of the text, cut between characters.
std::string clipped(const std::string& text, std::size_t max_bytes) {
  if (text.size() <= max_bytes) return text;
  // text[end] is the first byte to be dropped. While it is a UTF-8 continuation byte (binary
  // 10xxxxxx) the cut would split a character, so it moves back to that character's first byte.
  // With a limit of 2, "aé" is cut before the two-byte "é" and gives "a…". Half a character would
  // make nlohmann's dump() throw.
  std::size_t end = max_bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // The ellipsis comes on top of the limit, so a shortened result can be longer than `max_bytes`.
  return text.substr(0, end) + "…";
}

// The question as asked, without the "[scope=…, phase=…, pull=…] " the page puts before it.
std::string asked(const std::string& question) {
  // Only a question that begins with "[" is searched, so brackets further on are left alone. The
  // first "] " ends the prefix: "[phase=P1] Why did we wipe?" becomes "Why did we wipe?". Without
  // a "] " the question is returned whole.
  const std::size_t context_end = question.starts_with('[') ? question.find("] ") : std::string::npos;
  return context_end == std::string::npos ? question : question.substr(context_end + 2);
}

}  // namespace

// Wall-clock time, not a steady clock, because the values go out as timestamps.
std::int64_t now_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Finds the guild's state or creates it with the sample entries, so callers need no set-up and any
// slug works. The reference points into guilds_, and changes made through it are kept for later
// requests.
SampleCoach::Guild& SampleCoach::guild(const std::string& slug) {
  const auto found = guilds_.find(slug);
  if (found != guilds_.end()) return found->second;
  // Read once for the whole set, so the sample entries keep their distances from each other. Later
  // calls return the stored state, and these times do not move forward again.
  const std::int64_t now = now_ms();
  // Findings go in from oldest to newest, 20, 12 and 3 minutes back; answer() appends to the end
  // and so continues that order.
  Guild sample{{canvas_finding(slug, now - 20 * kMinute), panel_form_finding(slug, now - 12 * kMinute),
                frame_finding(slug, now - 3 * kMinute)},
               sample_activity(slug, now)};
  return guilds_.emplace(slug, std::move(sample)).first->second;
}

// Picks the answer by exact path. `report_code` matters only for the fights and `slug` for all the
// others; an unknown path gives nullopt, which the caller can tell apart from an empty list.
std::optional<std::string> SampleCoach::list(const std::string& path, const std::string& slug,
                                             const std::string& report_code) {
  // Findings and activity come from the stored state, so even a first read creates the guild's
  // samples.
  if (path == "/v1/coach/findings") return json{{"findings", guild(slug).findings}}.dump();
  if (path == "/v1/coach/activity") return json{{"activity", guild(slug).activity}}.dump();
  if (path == "/v1/coach/dossiers") return sample_dossiers(slug).dump();
  // The time is taken per request, so report times move on while those of the stored findings stay
  // put.
  if (path == "/v1/coach/guild/reports") return sample_reports(slug, now_ms()).dump();
  if (path == "/v1/coach/wcl/fights") return sample_fights(report_code).dump();
  return std::nullopt;
}

// Makes up the activity and the finding for one question, stores them with the guild and returns
// the same entries as text. `ask_id` becomes the finding's id and the stem of the activity ids, so
// it should differ between questions.
SampleCoach::Answer SampleCoach::answer(const std::string& slug, const std::string& ask_id,
                                        const std::string& question) {
  // Fetched first so that a new guild gets its samples before the answer is added after them.
  Guild& sample = guild(slug);
  const std::int64_t now = now_ms();
  // The prefix is removed before the cut, so it takes up none of the 90 bytes.
  const std::string topic = clipped(asked(question), 90);
  // The steps are dated ahead from one reading of the clock, without any waiting: the call starts
  // at `now` and ends at +700 ms, thinking follows at +800 and the finding at +900. Sorting by
  // time therefore gives the order in which they are added.
  json activity =
      tool_entries(slug, ask_id + "-fights", "wcl.fights", R"({"report":"aBcD1234xYz"})", "16 fights", now, 700);
  json thinking = activity_entry(slug, ask_id + "-thinking", "thinking", now + 800);
  thinking["text"] = "Looking through tonight's pulls for: " + topic;
  activity.push_back(std::move(thinking));

  const json citations = {report_citation(kReports[0].code, 16)};
  json answered =
      finding(slug, ask_id, "info", "Answer: " + topic,
              "The sample coach has no model behind it; this is its stand-in answer.", citations, now + 900);
  // Only the fields this answer needs: unlike the sample frame it has no scope, phase, pullRefs or
  // createdAt. The topic is placed in the bold marks of the insight text as well as in the titles.
  answered["frame"] = {
      {"v", 3},
      {"kind", "coach-ui-frame"},
      {"title", "Answer: " + topic},
      {"severity", "info"},
      {"citations", citations},
      {"data",
       {{"spec", spec("frame", {{"frame", element("CoachFrame", {{"title", "Answer: " + topic}, {"severity", "info"}},
                                                  {"insight", "sources"})},
                                {"insight", element("InsightCard", {{"title", "What the last pulls show"},
                                                                    {"body",
                                                                     "The sample coach has no model behind it; "
                                                                     "this is its stand-in answer to "
                                                                     "**" +
                                                                         topic + "**."}})},
                                {"sources", element("SourceTray", {{"citations", citations}})}})}}}};

  Answer result;
  for (json& entry : activity) {
    // The text has to be made before the entry is moved into the stored list, since a moved-from
    // json no longer holds its content. The same goes for the finding below.
    result.activity.push_back(entry.dump());
    sample.activity.push_back(std::move(entry));
  }
  result.finding = answered.dump();
  sample.findings.push_back(std::move(answered));
  return result;
}

// Empties the findings but keeps the guild's entry and its activity; removing the entry would
// bring the samples back on the next request. For a slug not seen before, guild() creates the
// samples first and their findings are dropped at once. An empty array, not null, keeps the
// listing a list and lets answer() go on appending.
void SampleCoach::clear(const std::string& slug) { guild(slug).findings = json::array(); }

}  // namespace fake_service
