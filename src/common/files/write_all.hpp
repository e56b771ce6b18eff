#pragma once
// Writing that goes on until every byte is down or the system says why it cannot. A disk that is
// nearly full takes what fits and reports that as a short write, without a reason; the write of
// the rest then fails with it, so the text is the system's own ("No space left on device (os
// error 28)"), never a made-up one. Every write and copy loop of the app goes through here.
#include "base/maybe_failure.hpp"

#include <string_view>

namespace qm {

// Writes all of `bytes` at the descriptor's position.
MaybeFailure write_all(int descriptor, std::string_view bytes);

// Reads `from` to its end and writes all of it to `to`.
MaybeFailure copy_all(int from, int to);

}  // namespace qm
