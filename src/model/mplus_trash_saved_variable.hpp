#pragma once
// One M+ trash SavedVariables file the toolkit ships whole.
#include "json/record.hpp"

#include <optional>
#include <string>
#include <tuple>

namespace qm {

struct MplusTrashSavedVariable {
  std::string id;
  std::string file_name;
  std::string version;
  std::string content;
  std::optional<std::string> notes;

  friend bool operator==(const MplusTrashSavedVariable&, const MplusTrashSavedVariable&) = default;
};

template <>
struct json::Layout<MplusTrashSavedVariable> {
  static constexpr std::string_view name = "MplusTrashSavedVariable";
  static constexpr auto fields = std::tuple{
      json::field("id", &MplusTrashSavedVariable::id),
      json::field("fileName", &MplusTrashSavedVariable::file_name),
      json::field("version", &MplusTrashSavedVariable::version),
      json::field("content", &MplusTrashSavedVariable::content),
      json::field("notes", &MplusTrashSavedVariable::notes, json::omit_absent),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<MplusTrashSavedVariable>;

}  // namespace qm
