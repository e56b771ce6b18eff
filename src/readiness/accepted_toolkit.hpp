#pragma once
// Reading and checking a toolkit text, once per text: most scans receive the very bytes they
// received last time, and those are taken as they were accepted then, without decoding, hashing
// the signed forms or validating the catalogue again.
#include "model/toolkit_snapshot.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace qm::readiness {

// The service's answer is read as bytes, the cache file as text (checked whole as UTF-8 first):
// a text accepted one way is not taken as accepted the other way.
enum class ToolkitInput { answer_body, cache_text };

// A snapshot read from a toolkit text and validated, or why there is none: the reader's error
// (`unreadable`) or the first rule the snapshot broke.
struct CheckedToolkit {
  std::shared_ptr<const ToolkitSnapshot> snapshot;
  // The text's SHA-256, the same for the same bytes in every sync.
  std::string digest;
  bool unreadable = false;
  std::string failure;
};

// The last text accepted is remembered with the tier of QUILLMARROW_VIEWER_TIER that the catalogue
// was checked for; the same text read the same way, with the same tier, gives the same snapshot.
CheckedToolkit check_toolkit_text(std::string_view text, ToolkitInput input);

// The snapshot of the text accepted last, if any.
std::shared_ptr<const ToolkitSnapshot> last_accepted_toolkit();

}  // namespace qm::readiness
