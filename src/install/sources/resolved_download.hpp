#pragma once
// Where one package's payload comes from, as every source road hands it to the payload step.
#include <optional>
#include <string>

namespace qm::install {

struct ResolvedDownload {
  // The payload's name inside the staging folder; always made by `payload_file_name`.
  std::string file_name;
  // Fetched with one GET request...
  std::optional<std::string> url;
  // ...or copied from this local file. The roads fill exactly one of the two.
  std::optional<std::string> local_path;
  // A ZIP archive to extract; otherwise one file placed unchanged.
  bool is_zip = false;

  friend bool operator==(const ResolvedDownload&, const ResolvedDownload&) = default;
};

}  // namespace qm::install
