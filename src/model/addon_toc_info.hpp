#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qm {

// One installed add-on: its folder under Interface/AddOns and what its TOC header says.
struct AddonTocInfo {
  std::string folderName;
  std::string tocPath;
  std::vector<std::string> dependencies;
  std::optional<std::string> title;
  std::optional<std::string> version;
  std::optional<std::int32_t> interface;
};

}  // namespace qm
