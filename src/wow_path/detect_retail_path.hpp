#pragma once
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace qm::wow_path {

// The ordered candidates of one search, each normalised path once (compared lower-cased).
struct WowCandidates {
  std::vector<std::filesystem::path> paths;
  std::unordered_set<std::string> keys;
};

// Normalises the text and appends it unless an equal candidate is already listed.
void add_wow_candidate(WowCandidates& candidates, std::optional<std::string_view> raw);

// One of Battle.net's product.db files to read, with the Wine prefixes whose drive links give the
// Windows paths inside it their meaning.
struct ProductDb {
  std::filesystem::path file;
  std::vector<std::filesystem::path> prefixes;
};

struct ProductDbContent {
  std::string bytes;
  std::vector<std::filesystem::path> prefixes;
};

// The whole content of the next readable file of the list; each file is consumed when tried,
// and files that cannot be read are passed over. Nothing once the list is used up.
std::optional<ProductDbContent> read_product_db_candidates(std::deque<ProductDb>& remaining);

// The game's "_retail_" folder: the first candidate that passes the retail check, in this order:
// the requested folder, WOW_RETAIL_PATH, the install folders Battle.net's product.db names, the
// program-files folders (ProgramFiles(x86), ProgramFiles, then each Wine prefix's), then the
// usual folders on every drive letter C to Z of each prefix. Nothing when none qualifies.
std::optional<std::string> detect_wow_retail_path(std::optional<std::string_view> requested);

}  // namespace qm::wow_path
