/*
 * Loads and saves the acceptance decisions as JSON. Loading and saving share one reader, so both
 * agree on which bytes count as readable.
 */
#include "presets/acceptance_state.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/whole_file.hpp"
#include "common/text/utf8.hpp"

namespace qm::presets {
namespace {

// Bad UTF-8 and a failed decode both give nothing, never a partly filled state.
std::optional<AcceptanceState> read_presets_state(std::string_view bytes) {
  if (!is_valid_utf8(bytes)) return std::nullopt;
  Result<AcceptanceState> state = json::decode<AcceptanceState>(bytes);
  if (!state) return std::nullopt;
  return std::move(*state);
}

}  // namespace

AcceptanceState empty_acceptance_state() {
  AcceptanceState state;
  // Differs from the default 1 that a decoded file without the key gets.
  state.schema_version = 0;
  return state;
}

std::filesystem::path presets_state_path() { return app_data_dir() / "presets-state.json"; }

AcceptanceState load_presets_state() {
  const Result<std::string> bytes = read_whole_file(presets_state_path());
  if (!bytes) return empty_acceptance_state();
  return read_presets_state(*bytes).value_or(empty_acceptance_state());
}

// A malformed file that loads as the empty state also fails the check passed here.
Result<StateFileWrite> save_presets_state(const AcceptanceState& state) {
  // Written through a temporary file, so a scan reading at the same time never sees half a file.
  return replace_state_file(presets_state_path(), json::encode_pretty(state),
                            [](std::string_view bytes) { return read_presets_state(bytes).has_value(); });
}

// With "1.2" accepted, a preset now at "1.3" does not count.
bool is_preset_accepted(const AcceptanceState& state, const PresetDefinition& preset) {
  const auto entry = state.accepted.find(preset.id);
  return entry != state.accepted.end() && entry->second.version == preset.version;
}

}  // namespace qm::presets
