#pragma once
// The readiness report document: whether the player is ready for the raid, at one moment.
#include "json/record.hpp"
#include "model/report_package_row.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct ReadinessReport {
  std::string app_name = "Quillmarrow";
  std::string generated_at;
  std::optional<std::string> retail_path;
  std::string manifest_name;
  std::string manifest_version;
  bool ready_for_raid = false;
  std::vector<ReportPackageRow> packages;

  friend bool operator==(const ReadinessReport&, const ReadinessReport&) = default;
};

template <>
struct json::Layout<ReadinessReport> {
  static constexpr std::string_view name = "ReadinessReport";
  static constexpr auto fields = std::tuple{
      json::field("appName", &ReadinessReport::app_name),
      json::field("generatedAt", &ReadinessReport::generated_at),
      json::field("retailPath", &ReadinessReport::retail_path),
      json::field("manifestName", &ReadinessReport::manifest_name),
      json::field("manifestVersion", &ReadinessReport::manifest_version),
      json::field("readyForRaid", &ReadinessReport::ready_for_raid),
      json::field("packages", &ReadinessReport::packages),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ReadinessReport>;

}  // namespace qm
