#pragma once
// The colour the page paints behind everything, `--bg-app` of ui/src/styles/index.css. The
// windows start in it, so nothing lighter shows before the page's first frame.
#include <string_view>

namespace qm::shell {

inline constexpr std::string_view kPageBackgroundColor = "#0f1010";

}  // namespace qm::shell
