#pragma once
// The app's own state files are replaced whole. One that is there but cannot be read (damaged,
// hand-edited, or not the app's) is first kept beside it as "{name}.unreadable-{stamp}", so the
// records in it are not lost silently when a new file takes its place.
#include "base/result.hpp"

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

struct StateFileWrite {
  // The sentence for the user when an unreadable file was kept aside; nothing otherwise.
  std::optional<std::string> notice;
};

// Whether the bytes of a state file read as that file's record.
using StateFileCheck = std::function<bool(std::string_view bytes)>;

// Writes `bytes` over `file` (its folder created first) through the safe writer. When a file is
// there that cannot be opened or that `readable` refuses, it is copied (or, when it cannot be
// read at all, moved) to "{name}.unreadable-{local stamp with milliseconds}" first, with "-2",
// "-3", ... when that name is taken. The system's error text when either step fails; a file that
// cannot be kept aside is never replaced.
Result<StateFileWrite> replace_state_file(const std::filesystem::path& file, std::string_view bytes,
                                          const StateFileCheck& readable);

}  // namespace qm
