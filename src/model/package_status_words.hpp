#pragma once
// The words a package's status row carries in `status` and `action`. They cross to the page, into
// the report and into the in-game metadata byte for byte, so every comparison names them from here
// and the page gets them as unions from quillmarrow-page-contract.
#include "json/record.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace qm {

namespace package_status_word {
inline constexpr std::string_view ready = "Ready";
inline constexpr std::string_view update_required = "Update Required";
inline constexpr std::string_view missing = "Missing";
inline constexpr std::string_view optional_missing = "Optional Missing";
inline constexpr std::string_view unknown = "Unknown";
}  // namespace package_status_word

namespace package_action_word {
inline constexpr std::string_view none = "None";
inline constexpr std::string_view update = "Update";
inline constexpr std::string_view install = "Install";
inline constexpr std::string_view needs_attention = "Needs attention";
inline constexpr std::string_view review = "Review";
}  // namespace package_action_word

inline constexpr std::array kPackageStatusWords = {
    package_status_word::ready,   package_status_word::update_required,
    package_status_word::missing, package_status_word::optional_missing,
    package_status_word::unknown,
};

inline constexpr std::array kPackageActionWords = {
    package_action_word::none,    package_action_word::update,
    package_action_word::install, package_action_word::needs_attention,
    package_action_word::review,
};

inline constexpr json::WordSet kPackageStatusWordSet{"PackageStatusWord", kPackageStatusWords};
inline constexpr json::WordSet kPackageActionWordSet{"PackageActionWord", kPackageActionWords};

// The statuses the application can fix by installing or updating, when the row can install at all.
inline constexpr std::array kInstallableStatusWords = {
    package_status_word::missing,
    package_status_word::optional_missing,
    package_status_word::update_required,
};

constexpr bool is_installable_status(std::string_view status) {
  return std::ranges::find(kInstallableStatusWords, status) != kInstallableStatusWords.end();
}

}  // namespace qm
