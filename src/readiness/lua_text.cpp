#include "readiness/lua_text.hpp"

namespace qm::readiness {

std::string lua_quote_string(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  // Import strings run to hundreds of kilobytes: copy the plain runs whole.
  while (!text.empty()) {
    const std::size_t special = text.find_first_of("\\\"\r\n");
    quoted.append(text.substr(0, special));
    if (special == std::string_view::npos) break;
    switch (text[special]) {
      case '\\': quoted += "\\\\"; break;
      case '"': quoted += "\\\""; break;
      case '\r': quoted += "\\r"; break;
      default: quoted += "\\n"; break;
    }
    text.remove_prefix(special + 1);
  }
  quoted += '"';
  return quoted;
}

}  // namespace qm::readiness
