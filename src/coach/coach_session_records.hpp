#pragma once
// The coach service's answers to starting a session and to a question.
#include "json/record.hpp"

#include <cstdint>
#include <string>

namespace qm::coach {

struct CoachSessionInfo {
  std::string guild_slug;
  std::int64_t started_at = 0;  // passed through as the service sends it
};

struct CoachAskAccepted {
  bool ok = false;
  bool accepted = false;
  std::string ask_id;  // the answer arrives later as findings
};

}  // namespace qm::coach

namespace qm::json {

template <>
struct Layout<coach::CoachSessionInfo> {
  static constexpr std::string_view name = "CoachSessionInfo";
  static constexpr auto fields = std::tuple{
      field("guildSlug", &coach::CoachSessionInfo::guild_slug).required(),
      field("startedAt", &coach::CoachSessionInfo::started_at).required(),
  };
};

template <>
struct Layout<coach::CoachAskAccepted> {
  static constexpr std::string_view name = "CoachAskAccepted";
  static constexpr auto fields = std::tuple{
      field("ok", &coach::CoachAskAccepted::ok),
      field("accepted", &coach::CoachAskAccepted::accepted),
      field("askId", &coach::CoachAskAccepted::ask_id),
  };
};

}  // namespace qm::json
