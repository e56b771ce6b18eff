/*
 * Adds the two isolate characters around the text, which itself stays unchanged.
 */
#include "common/text/isolated_text.hpp"

namespace qm {

std::string isolated(std::string_view text) {
  std::string wrapped = "\u2068";
  wrapped.append(text);
  wrapped.append("\u2069");
  return wrapped;
}

}  // namespace qm
