#pragma once
#include <cstdint>
#include <string>

namespace qm::coach {

// Milliseconds since the Unix epoch as RFC 3339 in UTC, the way now_rfc3339 writes times
// ("1970-01-01T00:00:00+00:00", ".123" only when there are milliseconds); years beyond four
// digits carry their sign. Outside about 262,000 years around year 0 the plain number.
std::string epoch_millis_text(std::int64_t millis);

}  // namespace qm::coach
