#pragma once
// The Markdown form of exported coach findings, meant for people. Values are inserted as they
// are: nothing is escaped for Markdown.
#include "coach/coach_finding.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace qm::coach {

std::string coach_findings_markdown(std::string_view guild_slug, std::string_view exported_at,
                                    const std::vector<CoachFinding>& findings);

}  // namespace qm::coach
