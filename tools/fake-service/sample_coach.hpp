#pragma once
// The sample coach of the sample program: what a live coach of the sample guild shows, and how
// it answers. Every guild it is asked about gets the same sample raid: findings in each form the
// page draws (a v3 frame, a v2 panel and a v1 canvas), the model's activity, officer dossiers,
// Warcraft Logs reports with their fights. A question is answered with activity and a finding,
// which then stay in the lists, as the real service keeps them; clearing empties the findings.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace fake_service {

// The wall clock as the coach's records carry times: milliseconds since the epoch.
std::int64_t now_ms();

class SampleCoach {
 public:
  // The body of a list endpoint (path without query) for the guild; none for any other path.
  // `report_code` is the fights list's.
  std::optional<std::string> list(const std::string& path, const std::string& guild, const std::string& report_code);

  // What a question brings, each entry as its stream carries it, in order.
  struct Answer {
    std::vector<std::string> activity;
    std::string finding;
  };
  Answer answer(const std::string& guild, const std::string& ask_id, const std::string& question);

  void clear(const std::string& guild);

 private:
  struct Guild {
    nlohmann::json findings;
    nlohmann::json activity;
  };
  Guild& guild(const std::string& slug);

  std::map<std::string, Guild> guilds_;
};

}  // namespace fake_service
