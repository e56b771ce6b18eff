#pragma once
// The outcome of writing the M+ trash SavedVariables set into the game's account folders.
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <tuple>

namespace qm::presets {

struct MplusTrashResult {
  // True only when every file was written.
  bool success = false;
  std::string message;
  // Account SavedVariables folders written to, files written over all of them, and existing
  // files copied aside first; all 0 on failure.
  std::uint64_t accounts = 0;
  std::uint64_t files_written = 0;
  std::uint64_t backups = 0;
  // "synced" or "bundled": where the written set came from; empty on failure.
  std::string source;

  friend bool operator==(const MplusTrashResult&, const MplusTrashResult&) = default;
};

inline MplusTrashResult mplus_trash_failure(std::string message) { return {false, std::move(message), 0, 0, 0, {}}; }

}  // namespace qm::presets

template <>
struct qm::json::Layout<qm::presets::MplusTrashResult> {
  using Record = qm::presets::MplusTrashResult;
  static constexpr std::string_view name = "MplusTrashResult";
  static constexpr auto fields = std::tuple{
      json::field("success", &Record::success),   json::field("message", &Record::message),
      json::field("accounts", &Record::accounts), json::field("filesWritten", &Record::files_written),
      json::field("backups", &Record::backups),   json::field("source", &Record::source),
  };
};
