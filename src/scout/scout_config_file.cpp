/*
 * Reads and writes the settings at one shared path; loading turns a failed read and a failed
 * decode alike into the defaults.
 */
#include "scout/scout_config_file.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/safe_file_write.hpp"
#include "common/files/whole_file.hpp"

namespace qm::scout {

std::filesystem::path scout_config_path() { return app_data_dir() / "scout-config.json"; }

ScoutConfig load_scout_config() {
  const Result<std::string> text = read_utf8_file(scout_config_path());
  if (!text) return default_scout_config();
  Result<ScoutConfig> stored = json::decode<ScoutConfig>(*text);
  if (!stored) return default_scout_config();
  // The upgrade changes only the record in memory; the file keeps its old values until the next
  // save.
  return upgrade_loaded_scout_config(std::move(*stored));
}

MaybeFailure save_scout_config_file(const ScoutConfig& config) {
  return write_file_atomically(scout_config_path(), json::encode_pretty(config));
}

}  // namespace qm::scout
