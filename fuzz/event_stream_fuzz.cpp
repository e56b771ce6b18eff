// Feeds arbitrary bytes to the coach stream's framing, cut into pieces where the input says: it
// must never crash or read out of bounds, where the pieces fall must not change what it finds,
// and no block it hands on may be larger than an event may be.
#include "coach/event_block_reader.hpp"
#include "common/input_limits.hpp"
#include "require.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using fuzz::require;

struct Outcome {
  std::vector<std::string> blocks;
  qm::MaybeFailure error;
};

Outcome read_in_pieces(std::string_view body, const std::vector<std::size_t>& cuts) {
  qm::coach::EventBlockReader reader;
  Outcome outcome;
  std::size_t at = 0;
  for (std::size_t i = 0; i <= cuts.size() && !outcome.error; ++i) {
    const std::size_t end = i < cuts.size() ? cuts[i] : body.size();
    outcome.error = reader.feed(body.substr(at, end - at), [&](const std::string& data) {
      require(!data.empty() && data.size() <= qm::limits::kMaxStreamEventBytes);
      outcome.blocks.push_back(data);
    });
    at = end;
  }
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte spaces the cuts; the rest is the body.
  const std::size_t step = 1 + data[0] % 17;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::size_t> cuts;
  for (std::size_t at = step; at < body.size(); at += step) cuts.push_back(at);

  const Outcome whole = read_in_pieces(body, {});
  const Outcome pieces = read_in_pieces(body, cuts);
  require(whole.error.has_value() == pieces.error.has_value());
  require(whole.blocks == pieces.blocks);
  return 0;
}
