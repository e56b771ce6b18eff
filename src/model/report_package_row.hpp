#pragma once
// One package row of the JSON readiness report (written pretty only).
#include "json/record.hpp"
#include "model/package_status_words.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace qm {

struct ReportPackageRow {
  std::string id;
  std::string name;
  bool required = false;
  std::string status;
  std::optional<std::string> installed_version;
  std::string required_version;
  std::string details;

  friend bool operator==(const ReportPackageRow&, const ReportPackageRow&) = default;
};

template <>
struct json::Layout<ReportPackageRow> {
  static constexpr std::string_view name = "ReportPackageRow";
  static constexpr auto fields = std::tuple{
      json::field("id", &ReportPackageRow::id),
      json::field("name", &ReportPackageRow::name),
      json::field("required", &ReportPackageRow::required),
      json::field("status", &ReportPackageRow::status).one_of(kPackageStatusWordSet),
      json::field("installedVersion", &ReportPackageRow::installed_version),
      json::field("requiredVersion", &ReportPackageRow::required_version),
      json::field("details", &ReportPackageRow::details),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<ReportPackageRow>;

}  // namespace qm
