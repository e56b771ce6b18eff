/*
 * Pairs plain data structs with the JSON layouts that name their keys. The two page structs wrap a
 * list together with the guild or report it belongs to, and the layouts of the list elements
 * describe what each entry looks like. A member added to a struct stays out of the JSON until its
 * layout has a field for it.
 */
#pragma once
// The guild's Warcraft Logs reports and the boss fights of one report, as the coach service
// lists them. Absent values of a report are written as null, those of a fight are left out.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::coach {

struct CoachGuildReport {
  std::string code;
  std::string title;
  std::int64_t start_time = 0;  // milliseconds since the Unix epoch
  std::int64_t end_time = 0;
  std::optional<std::int64_t> zone_id;
  std::optional<std::string> zone_name;
};

// The slug travels with the list, so a page tells by itself which guild its reports belong to.
struct CoachGuildReportsPage {
  std::string guild_slug;
  std::vector<CoachGuildReport> reports;
};

// Optional members keep "not known" apart from a real zero: a boss percentage of 0.0 is a value,
// an empty one is not. The plain numbers start at 0 and kill at false, so a default-built fight
// has no indeterminate values.
struct CoachReportFight {
  std::int64_t id = 0;  // the fight's number within its report
  std::string name;
  std::int64_t encounter_id = 0;
  std::optional<std::int64_t> difficulty;
  std::optional<std::string> difficulty_label;
  std::int64_t start_time = 0;
  std::int64_t end_time = 0;
  std::int64_t duration_ms = 0;
  bool kill = false;
  std::optional<double> boss_percentage;
  std::optional<double> fight_percentage;
};

// A fight's id counts only within its report, so it takes report_code and id together to name one
// fight.
struct CoachReportFightsPage {
  std::string report_code;
  std::vector<CoachReportFight> fights;
};

}  // namespace qm::coach

namespace qm::json {

// The zone fields carry no omit_absent, which is why a report without a zone still has both keys,
// with null as their value.
template <>
struct Layout<coach::CoachGuildReport> {
  static constexpr std::string_view name = "CoachGuildReport";
  static constexpr auto fields = std::tuple{
      field("code", &coach::CoachGuildReport::code),
      field("title", &coach::CoachGuildReport::title),
      field("startTime", &coach::CoachGuildReport::start_time),
      field("endTime", &coach::CoachGuildReport::end_time),
      field("zoneId", &coach::CoachGuildReport::zone_id),
      field("zoneName", &coach::CoachGuildReport::zone_name),
  };
};

template <>
struct Layout<coach::CoachGuildReportsPage> {
  static constexpr std::string_view name = "CoachGuildReportsPage";
  static constexpr auto fields = std::tuple{
      field("guildSlug", &coach::CoachGuildReportsPage::guild_slug),
      field("reports", &coach::CoachGuildReportsPage::reports),
  };
};

// Each optional member is marked omit_absent here, so a fight without a difficulty has no
// "difficulty" key at all. An optional member added later needs the same mark to keep to that
// rule.
template <>
struct Layout<coach::CoachReportFight> {
  static constexpr std::string_view name = "CoachReportFight";
  static constexpr auto fields = std::tuple{
      field("id", &coach::CoachReportFight::id),
      field("name", &coach::CoachReportFight::name),
      field("encounterId", &coach::CoachReportFight::encounter_id),
      field("difficulty", &coach::CoachReportFight::difficulty, omit_absent),
      field("difficultyLabel", &coach::CoachReportFight::difficulty_label, omit_absent),
      field("startTime", &coach::CoachReportFight::start_time),
      field("endTime", &coach::CoachReportFight::end_time),
      field("durationMs", &coach::CoachReportFight::duration_ms),
      field("kill", &coach::CoachReportFight::kill),
      field("bossPercentage", &coach::CoachReportFight::boss_percentage, omit_absent),
      field("fightPercentage", &coach::CoachReportFight::fight_percentage, omit_absent),
  };
};

template <>
struct Layout<coach::CoachReportFightsPage> {
  static constexpr std::string_view name = "CoachReportFightsPage";
  static constexpr auto fields = std::tuple{
      field("reportCode", &coach::CoachReportFightsPage::report_code),
      field("fights", &coach::CoachReportFightsPage::fights),
  };
};

}  // namespace qm::json
