#pragma once
// The outcome of one package install, rollback or retired-item removal.
#include "json/record.hpp"

#include <cstdint>
#include <string>
#include <tuple>

namespace qm {

struct OperationResult {
  bool success = false;
  // One sentence for the user, naming the package or item.
  std::string message;
  // The backup records written; 0 on every failure.
  std::uint64_t backup_count = 0;

  friend bool operator==(const OperationResult&, const OperationResult&) = default;
};

inline OperationResult operation_failure(std::string message) { return {false, std::move(message), 0}; }

template <>
struct json::Layout<OperationResult> {
  static constexpr std::string_view name = "OperationResult";
  static constexpr auto fields = std::tuple{
      json::field("success", &OperationResult::success),
      json::field("message", &OperationResult::message),
      json::field("backupCount", &OperationResult::backup_count),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<OperationResult>;

}  // namespace qm
