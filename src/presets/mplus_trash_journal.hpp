#pragma once
// The record of an M+ trash setup under way, "mplus-trash-setup-under-way.json" in the app data
// folder: saved before the first account file is written and removed once every account holds
// the set. One found later belongs to a run that did not end; it is undone, so the set is written
// to every account or to none.
#include "base/maybe_failure.hpp"
#include "json/record.hpp"
#include "presets/saved_variables_change.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm::presets {

struct MplusTrashJournal {
  std::vector<ChangedFile> files;

  friend bool operator==(const MplusTrashJournal&, const MplusTrashJournal&) = default;
};

std::filesystem::path mplus_trash_journal_path();

// Saves the record through the safe writer; the system's error text on failure.
MaybeFailure record_mplus_trash_setup(const std::vector<ChangedFile>& files);

// Removes the record once the run is whole; the system's error text on failure.
MaybeFailure finish_mplus_trash_setup();

// Undoes the run the record describes and removes it; nothing to do without one. A record that
// does not read as one cannot guide an undo and is removed. The first failure's text; the record
// then stays, to be retried.
MaybeFailure undo_interrupted_mplus_trash_setup();

}  // namespace qm::presets

template <>
struct qm::json::Layout<qm::presets::MplusTrashJournal> {
  using T = qm::presets::MplusTrashJournal;
  static constexpr std::string_view name = "MplusTrashJournal";
  static constexpr auto fields = std::tuple{
      json::field("files", &T::files).required(),
  };
};
