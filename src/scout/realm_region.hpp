#pragma once
// The realm region (Latin America or Oceania) of an applicant character whose snapshot does not
// say: those realms sit in the US region, but their players are scored apart.
#include <optional>
#include <string>
#include <string_view>

namespace qm::scout {

// The add-on's own `realmRegion` when it is not blank (trimmed, otherwise as given); else "LATAM"
// or "OCE" when the realm slug is on that region's list; else none.
std::optional<std::string> realm_region_of(const std::optional<std::string>& stated, std::string_view realm_slug);

// ASCII letters lowered, apostrophes (' and U+2019) removed, each white-space character a "-".
std::string normalize_realm_slug(std::string_view realm_slug);

}  // namespace qm::scout
