/*
 * Collects possible game folders from the request, the environment, Battle.net's databases and the
 * usual install places, then returns the first that passes the retail check. The order of adding
 * is the order of preference, because add_wow_candidate appends and drops later repeats. Windows
 * paths go through local_forms, which turns them into one local path per Wine prefix that can
 * translate them. The checks start only after every source has been read.
 */
#include "wow_path/detect_retail_path.hpp"

#include "common/environment.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/whole_file.hpp"
#include "common/text/text.hpp"
#include "wow_path/normalize_candidate.hpp"
#include "wow_path/product_db_scan.hpp"
#include "wow_path/retail_folder.hpp"
#include "wow_path/wine_prefixes.hpp"

namespace qm::wow_path {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProductDb = "Battle.net\\Agent\\product.db";
constexpr std::string_view kInstallFolder = "World of Warcraft\\_retail_";
constexpr std::string_view kDriveSubPaths[] = {
    "World of Warcraft\\_retail_",
    "Games\\World of Warcraft\\_retail_",
    "Blizzard\\World of Warcraft\\_retail_",
    "Battle.net\\World of Warcraft\\_retail_",
};

// Adds a separator only where one is lacking: "D:\Games" gains a backslash, "D:\" does not, and an
// empty folder yields the rest alone.
std::string join_windows(std::string_view folder, std::string_view rest) {
  std::string joined(folder);
  if (!joined.empty() && joined.back() != '\\' && joined.back() != '/') joined += '\\';
  return joined + std::string(rest);
}

// A Windows path read from the environment or a file names a place inside each prefix; a local
// path stands for itself.
std::vector<std::string> local_forms(const std::string& text, const std::vector<fs::path>& prefixes) {
  if (!is_windows_drive_path(text)) return {text};
  // Stays empty when there are no prefixes or none can translate the path, so such a text adds no
  // candidate.
  std::vector<std::string> forms;
  for (const fs::path& prefix : prefixes)
    if (auto translated = translate_windows_path(prefix, text)) forms.push_back(translated->string());
  return forms;
}

std::deque<ProductDb> product_databases(const std::vector<fs::path>& prefixes) {
  std::deque<ProductDb> databases;
  if (auto program_data = read_environment("ProgramData", EnvironmentValue::text)) {
    const std::string file = join_windows(*program_data, kProductDb);
    if (is_windows_drive_path(file)) {
      // The same drive letter can lead elsewhere in each prefix, so each translated file is paired
      // with just the prefix it was found through.
      for (const fs::path& prefix : prefixes)
        if (auto translated = translate_windows_path(prefix, file)) databases.push_back({*translated, {prefix}});
    } else {
      // A local path belongs to no single prefix, so the Windows paths inside the file are tried
      // against all of them.
      databases.push_back({with_forward_slashes(file), prefixes});
    }
  }
  // May list a file already added through ProgramData; it is then read twice, and its repeated
  // paths are dropped as candidates.
  for (const fs::path& prefix : prefixes)
    if (auto translated = translate_windows_path(prefix, join_windows("C:\\ProgramData", kProductDb)))
      databases.push_back({*translated, {prefix}});
  return databases;
}

void add_all(WowCandidates& candidates, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) add_wow_candidate(candidates, text);
}

}  // namespace

void add_wow_candidate(WowCandidates& candidates, std::optional<std::string_view> raw) {
  auto path = normalize_wow_candidate(raw);
  if (!path) return;
  // The insert reports whether the lower-cased key is new. "/Games/WoW" and "/games/wow" share a
  // key, and the spelling added first is kept.
  if (candidates.keys.insert(unicode_lower(path->string())).second) candidates.paths.push_back(std::move(*path));
}

std::optional<ProductDbContent> read_product_db_candidates(std::deque<ProductDb>& remaining) {
  while (!remaining.empty()) {
    // Taken off the list before reading, so an unreadable file is not retried and the caller's
    // loop comes to an end.
    ProductDb database = std::move(remaining.front());
    remaining.pop_front();
    if (auto bytes = read_whole_file(database.file))
      return ProductDbContent{std::move(*bytes), std::move(database.prefixes)};
  }
  return std::nullopt;
}

std::optional<std::string> detect_wow_retail_path(std::optional<std::string_view> requested) {
  const std::vector<fs::path> prefixes = find_wine_prefixes();
  WowCandidates candidates;
  add_wow_candidate(candidates, requested);
  if (auto configured = read_environment("WOW_RETAIL_PATH", EnvironmentValue::text)) {
    add_wow_candidate(candidates, *configured);
  }

  std::deque<ProductDb> databases = product_databases(prefixes);
  while (auto content = read_product_db_candidates(databases))
    for (const std::string& match : product_db_install_paths(content->bytes))
      add_all(candidates, local_forms(match, content->prefixes));

  for (const char* variable : {"ProgramFiles(x86)", "ProgramFiles"}) {
    if (auto folder = read_environment(variable, EnvironmentValue::text))
      add_all(candidates, local_forms(join_windows(*folder, kInstallFolder), prefixes));
  }
  for (const fs::path& prefix : prefixes)
    for (std::string_view folder : {"C:\\Program Files (x86)", "C:\\Program Files"})
      add_all(candidates, local_forms(join_windows(folder, kInstallFolder), {prefix}));

  for (const fs::path& prefix : prefixes) {
    // Each prefix is searched from C to Z, and letters without a drive root are skipped. For 'd'
    // the second sub-path gives "d:\Games\World of Warcraft\_retail_".
    for (char letter = 'c'; letter <= 'z'; ++letter) {
      auto root = wine_drive_root(prefix, letter);
      if (!root) continue;
      for (std::string_view sub_path : kDriveSubPaths)
        add_all(candidates, local_forms(std::string(1, letter) + ":\\" + std::string(sub_path), {prefix}));
    }
  }

  for (const fs::path& candidate : candidates.paths)
    if (is_retail_folder(candidate)) return path_text(candidate);
  return std::nullopt;
}

}  // namespace qm::wow_path
