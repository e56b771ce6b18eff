#pragma once
// The applicant snapshot line the companion add-on offers for copying: "ZAZUV1:" (or the older
// "RID2:") and Base64 of a JSON document. Strict about that envelope and a text `sessionId`,
// lenient about everything inside.
#include "base/result.hpp"
#include "scout/scout_snapshot.hpp"

#include <string_view>

namespace qm::scout {

Result<ScoutSnapshot> decode_scout_snapshot(std::string_view text);

}  // namespace qm::scout
