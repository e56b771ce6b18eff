/*
 * Supplies the file set from either of two sources. Synced entries pass through a filter, one at a
 * time through a cursor, and come out with trimmed names. The bundled set is first located as a
 * folder and then read whole from a fixed list of names.
 */
#include "presets/mplus_trash_files.hpp"

#include "common/files/whole_file.hpp"
#include "common/outside_names.hpp"
#include "common/text/text.hpp"

#include <array>
#include <string_view>
#include <system_error>

namespace qm::presets {
namespace {

constexpr std::array<std::string_view, 2> bundled_file_names = {"ExwindCore.lua", "MythicDungeonCasts.lua"};
constexpr std::string_view kBundledSetFolder = "MplusTrashSetup/SavedVariables";

bool is_existing_folder(const std::filesystem::path& path) {
  // With the error overload a failed query reads as "not a folder" instead of throwing.
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

}  // namespace

bool keep_synced_mplus_trash_entry(const MplusTrashSavedVariable& entry) {
  const std::string_view name = trim(entry.file_name);
  if (name.empty() || entry.content.empty()) return false;
  // Either match is enough, so an entry with this id is dropped even under another file name.
  if (equals_ignoring_ascii_case(name, "exboss.lua") || equals_ignoring_ascii_case(entry.id, "exboss")) return false;
  return !outside_name_problem(name);
}

std::optional<MplusTrashFile> SyncedMplusTrashFileCursor::collect_synced_mplus_trash_files() {
  while (next_ < entries_.size()) {
    // The position moves on before the entry is judged, so a dropped entry is not looked at again
    // and the loop ends.
    const MplusTrashSavedVariable& entry = entries_[next_++];
    if (keep_synced_mplus_trash_entry(entry)) return MplusTrashFile{std::string(trim(entry.file_name)), entry.content};
  }
  return std::nullopt;
}

std::vector<MplusTrashFile> synced_mplus_trash_files(const std::vector<MplusTrashSavedVariable>& entries) {
  std::vector<MplusTrashFile> files;
  SyncedMplusTrashFileCursor cursor(entries);
  while (std::optional<MplusTrashFile> file = cursor.collect_synced_mplus_trash_files()) {
    files.push_back(std::move(*file));
  }
  return files;
}

std::optional<std::filesystem::path> bundled_mplus_trash_folder(const std::filesystem::path& resource_dir) {
  const std::filesystem::path shipped = resource_dir / kBundledSetFolder;
  // An empty resource folder would make the path relative to the current folder, hence the extra
  // check.
  if (!resource_dir.empty() && is_existing_folder(shipped)) return shipped;
  std::error_code error;
  const std::filesystem::path source_tree = std::filesystem::current_path(error) / "resources" / kBundledSetFolder;
  if (!error && is_existing_folder(source_tree)) return source_tree;
  return std::nullopt;
}

Result<std::vector<MplusTrashFile>> read_bundled_mplus_trash_files(const std::filesystem::path& folder) {
  std::vector<MplusTrashFile> files;
  for (const std::string_view name : bundled_file_names) {
    const std::filesystem::path path = folder / name;
    std::error_code error;
    // The first missing or unreadable file ends the read, so a caller never gets a partial set.
    if (!std::filesystem::is_regular_file(path, error)) return Failure{"missing bundled file: " + std::string(name)};
    std::string bytes = QM_TRY(read_whole_file(path));
    files.push_back({std::string(name), std::move(bytes)});
  }
  return files;
}

}  // namespace qm::presets
