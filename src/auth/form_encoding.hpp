#pragma once
// application/x-www-form-urlencoded texts, as browsers write query strings.
#include <optional>
#include <string>
#include <string_view>

namespace qm::auth {

// ASCII letters, digits and "*-._" stay, a blank becomes "+", every other byte "%XX".
std::string form_encode(std::string_view text);

// "+" is a blank and "%XX" a byte ("%" without two hex digits stays); the bytes are then read as
// UTF-8 with invalid sequences replaced.
std::string form_decode(std::string_view text);

// The decoded value of the first "name=value" pair of a query (without "?") whose decoded name is
// exactly `name`; a pair without "=" has the empty value.
std::optional<std::string> first_query_value(std::string_view query, std::string_view name);

}  // namespace qm::auth
