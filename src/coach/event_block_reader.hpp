#pragma once
// Splits a server-sent event body into lines and joins the "data:" lines of each event block.
// Pieces of the body may end anywhere, even inside a character: a line is decoded only once
// its line feed has arrived. Lines and blocks are bounded (common/input_limits.hpp), so a
// service that never ends a line or a block cannot fill the memory.
#include "base/maybe_failure.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::coach {

class EventBlockReader {
 public:
  using OnBlock = std::function<void(const std::string& data)>;

  // Handles every complete line of the piece; a blank line closing a block with data calls
  // `on_block` with the block's data lines joined by line feeds. A line that is not UTF-8, a
  // line longer than a stream line may be or a block larger than an event may be ends the
  // reading with its description; the reader then holds nothing.
  MaybeFailure feed(std::string_view piece, const OnBlock& on_block);

 private:
  MaybeFailure handle_line(std::string_view line, const OnBlock& on_block);
  MaybeFailure fail(std::string text);

  std::string buffer_;   // bytes after the last line feed
  std::string pending_;  // the data of the open block
};

}  // namespace qm::coach
