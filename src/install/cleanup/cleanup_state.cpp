/*
 * Keeps the user's decisions to retain retired items in one JSON file. Keys are built from a
 * normalised kind and id, so lookups must go through cleanup_item_key as well.
 */
#include "install/cleanup/cleanup_state.hpp"

#include "common/app_data_dir.hpp"
#include "common/files/state_file.hpp"
#include "common/files/whole_file.hpp"
#include "common/text/text.hpp"
#include "json/codec.hpp"

namespace qm::install {
namespace {

std::filesystem::path cleanup_state_path() { return app_data_dir() / "cleanup-state.json"; }

}  // namespace

std::string normalize_cleanup_kind(std::string_view kind) {
  const std::string word = ascii_lower(trim(kind));
  if (word == "weakaura" || word == "wa") return "weakaura";
  if (word == "asset") return "asset";
  if (word == "config" || word == "preset") return "config";
  return "addon";
}

std::string cleanup_item_key(std::string_view kind, std::string_view id) {
  // " WA " with the id " Foo " gives "weakaura:foo".
  return normalize_cleanup_kind(kind) + ":" + ascii_lower(trim(id));
}

CleanupState load_cleanup_state() {
  const auto text = read_whole_file(cleanup_state_path());
  if (!text) return {};
  auto state = json::decode<CleanupState>(*text);
  if (!state) return {};
  return std::move(*state);
}

Result<StateFileWrite> keep_cleanup_item(std::string_view kind, std::string_view id, std::string_view fingerprint) {
  if (is_blank(id) || is_blank(fingerprint)) return Failure{"Cleanup item id and fingerprint are required."};
  // The whole state is loaded and written back, so earlier decisions survive; keeping an item
  // again overwrites its old fingerprint.
  CleanupState state = load_cleanup_state();
  state.kept[cleanup_item_key(kind, id)] = std::string(trim(fingerprint));
  // The check passed along accepts just what load_cleanup_state could decode.
  return replace_state_file(cleanup_state_path(), json::encode_pretty(state),
                            [](std::string_view bytes) { return json::decode<CleanupState>(bytes).ok(); });
}

}  // namespace qm::install
