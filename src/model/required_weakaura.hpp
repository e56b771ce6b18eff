#pragma once
// A WeakAura the guild hands out, and the reduced copy one signed form of the toolkit carries.
#include "json/record.hpp"

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace qm {

struct RequiredWeakAura {
  std::string id;
  std::string name;
  std::string version;
  bool required = false;
  // Empty when not given: the metadata file decides from `required`, the record keeps it empty.
  std::string enforcement;
  std::string category;
  std::string tier;
  std::string import_string;
  std::vector<std::string> uids;
  std::optional<std::string> notes;

  friend bool operator==(const RequiredWeakAura&, const RequiredWeakAura&) = default;
};

// Without `category` and `tier`; `enforcement` is written even when empty. Only ever written.
struct BasicRequiredWeakAura {
  std::string id;
  std::string name;
  std::string version;
  bool required = false;
  std::string enforcement;
  std::string import_string;
  std::vector<std::string> uids;
  std::optional<std::string> notes;

  friend bool operator==(const BasicRequiredWeakAura&, const BasicRequiredWeakAura&) = default;
};

std::vector<BasicRequiredWeakAura> weakauras_without_category_and_tier(const std::vector<RequiredWeakAura>& weakauras);

template <>
struct json::Layout<RequiredWeakAura> {
  static constexpr std::string_view name = "RequiredWeakAura";
  static constexpr auto fields = std::tuple{
      json::field("id", &RequiredWeakAura::id),
      json::field("name", &RequiredWeakAura::name),
      json::field("version", &RequiredWeakAura::version),
      json::field("required", &RequiredWeakAura::required),
      json::field("enforcement", &RequiredWeakAura::enforcement, json::omit_empty),
      json::field("category", &RequiredWeakAura::category, json::omit_empty),
      json::field("tier", &RequiredWeakAura::tier, json::omit_empty),
      json::field("importString", &RequiredWeakAura::import_string),
      json::field("uids", &RequiredWeakAura::uids),
      json::field("notes", &RequiredWeakAura::notes, json::omit_absent),
  };
};

template <>
struct json::Layout<BasicRequiredWeakAura> {
  static constexpr std::string_view name = "BasicRequiredWeakAura";
  static constexpr auto fields = std::tuple{
      json::field("id", &BasicRequiredWeakAura::id),
      json::field("name", &BasicRequiredWeakAura::name),
      json::field("version", &BasicRequiredWeakAura::version),
      json::field("required", &BasicRequiredWeakAura::required),
      json::field("enforcement", &BasicRequiredWeakAura::enforcement),
      json::field("importString", &BasicRequiredWeakAura::import_string),
      json::field("uids", &BasicRequiredWeakAura::uids),
      json::field("notes", &BasicRequiredWeakAura::notes, json::omit_absent),
  };
};

// Read and written by the forms compiled once in model/record_forms.cpp.
extern template struct json::RecordCodec<RequiredWeakAura>;
extern template struct json::RecordCodec<BasicRequiredWeakAura>;

}  // namespace qm
