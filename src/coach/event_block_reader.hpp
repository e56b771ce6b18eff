#pragma once
// Splits a server-sent event body into lines and joins the "data:" lines of each event block.
// Pieces of the body may end anywhere, even inside a character: a line is decoded only once
// its line feed has arrived.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace qm::coach {

class EventBlockReader {
public:
  // Far above any finding; keeps a service that never ends a line from filling the memory.
  static constexpr std::size_t kMaxEventBytes = 16 * 1024 * 1024;

  using OnBlock = std::function<void(const std::string& data)>;

  // Handles every complete line of the piece; a blank line closing a block with data calls
  // `on_block` with the block's data lines joined by line feeds. A line that is not UTF-8, or a
  // line or block longer than `kMaxEventBytes`, ends the reading with its description.
  std::optional<std::string> feed(std::string_view piece, const OnBlock& on_block);

private:
  void handle_line(std::string_view line, const OnBlock& on_block);

  std::string buffer_;   // bytes after the last line feed
  std::string pending_;  // the data of the open block
};

}  // namespace qm::coach
