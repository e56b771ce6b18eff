/*
 * Records for coach findings and the tables that map them to JSON. They serve both directions: the
 * findings list is decoded into the page, and the findings export encodes single findings again,
 * so a changed key affects what is read and what is exported alike. Findings own their citations
 * by value, and so can be copied or kept without regard to the page they came in.
 */
#pragma once
// A coach finding as the web service sends it, its sources, and the page the findings list
// answers. `frame`, `canvas` and `panel` are carried without being looked into.
#include "json/record.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm::coach {

struct CoachFindingCitation {
  std::string label;
  std::optional<std::string> url;
};

struct CoachFinding {
  std::string id;
  std::string guild_slug;
  std::string severity;
  std::string title;
  std::string body;
  std::vector<CoachFindingCitation> citations;
  std::int64_t created_at = 0;  // milliseconds since the Unix epoch
  // These three hold whole JSON values of whatever shape was sent; std::nullopt stands for a part
  // that is not there.
  std::optional<json::Value> frame;
  std::optional<json::Value> canvas;
  std::optional<json::Value> panel;
};

struct CoachFindingsPage {
  std::vector<CoachFinding> findings;
};

}  // namespace qm::coach

namespace qm::json {

// The label is marked required, so a citation without one does not decode, whereas a citation
// without a url is valid.
template <>
struct Layout<coach::CoachFindingCitation> {
  static constexpr std::string_view name = "CoachFindingCitation";
  static constexpr auto fields = std::tuple{
      field("label", &coach::CoachFindingCitation::label).required(),
      field("url", &coach::CoachFindingCitation::url, omit_absent),
  };
};

// The optional parts are marked omit_absent so that encoding a finding without them leaves their
// keys out instead of writing empty entries.
template <>
struct Layout<coach::CoachFinding> {
  static constexpr std::string_view name = "CoachFinding";
  static constexpr auto fields = std::tuple{
      field("id", &coach::CoachFinding::id),
      field("guildSlug", &coach::CoachFinding::guild_slug),
      field("severity", &coach::CoachFinding::severity),
      field("title", &coach::CoachFinding::title),
      field("body", &coach::CoachFinding::body),
      field("citations", &coach::CoachFinding::citations),
      field("createdAt", &coach::CoachFinding::created_at),
      field("frame", &coach::CoachFinding::frame, omit_absent),
      field("canvas", &coach::CoachFinding::canvas, omit_absent),
      field("panel", &coach::CoachFinding::panel, omit_absent),
  };
};

template <>
struct Layout<coach::CoachFindingsPage> {
  static constexpr std::string_view name = "CoachFindingsPage";
  static constexpr auto fields = std::tuple{
      field("findings", &coach::CoachFindingsPage::findings),
  };
};

}  // namespace qm::json
