#pragma once
// The words a download's progress event carries in `phase`, in the order a download moves through
// them ("cached" alone when a verified copy is already staged). The page moves its card by them, so
// it gets them as a union from quillmarrow-page-contract.
#include "json/record.hpp"

#include <array>
#include <string_view>

namespace qm::app_update {

namespace progress_phase {
inline constexpr std::string_view connecting = "connecting";
inline constexpr std::string_view downloading = "downloading";
inline constexpr std::string_view verifying = "verifying";
inline constexpr std::string_view staged = "staged";
inline constexpr std::string_view cached = "cached";
}  // namespace progress_phase

inline constexpr std::array kProgressPhaseWords = {
    progress_phase::connecting, progress_phase::downloading, progress_phase::verifying,
    progress_phase::staged,     progress_phase::cached,
};

inline constexpr json::WordSet kProgressPhaseWordSet{"AppUpdateProgressPhase", kProgressPhaseWords};

}  // namespace qm::app_update
