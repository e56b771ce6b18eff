#include "presets/acceptance_state.hpp"

#include "common/app_data_dir.hpp"
#include "common/safe_file_write.hpp"
#include "common/utf8.hpp"

#include <fstream>
#include <iterator>

namespace qm::presets {

AcceptanceState empty_acceptance_state() {
  AcceptanceState state;
  state.schema_version = 0;
  return state;
}

std::filesystem::path presets_state_path() { return app_data_dir() / "presets-state.json"; }

AcceptanceState load_presets_state() {
  std::ifstream file(presets_state_path(), std::ios::binary);
  if (!file) return empty_acceptance_state();
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad() || !is_valid_utf8(text)) return empty_acceptance_state();
  Result<AcceptanceState> state = json::decode<AcceptanceState>(text);
  return state ? std::move(*state) : empty_acceptance_state();
}

std::optional<std::string> save_presets_state(const AcceptanceState& state) {
  // Written through a temporary file, so a scan reading at the same time never sees half a file.
  return write_file_atomically(presets_state_path(), json::encode_pretty(state));
}

bool is_preset_accepted(const AcceptanceState& state, const PresetDefinition& preset) {
  const auto entry = state.accepted.find(preset.id);
  return entry != state.accepted.end() && entry->second.version == preset.version;
}

}  // namespace qm::presets
