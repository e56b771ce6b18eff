/*
 * Reassembles event blocks from body pieces cut at arbitrary points. feed gathers bytes in
 * buffer_, takes out each finished line, checks its length and encoding and passes it to
 * handle_line, which gathers data in pending_ until a blank line delivers it. Both members persist
 * between calls, so one reader belongs to one connection and needs its pieces in order.
 */
#include "coach/event_block_reader.hpp"

#include "common/input_limits.hpp"
#include "common/text/text.hpp"
#include "json/utf8_sequences.hpp"

namespace qm::coach {
namespace {

MaybeFailure utf8_problem(std::string_view line) {
  for (std::size_t at = 0; at < line.size();) {
    std::size_t invalid_length = 0;
    const std::size_t length = json::utf8_sequence_length(line, at, invalid_length);
    if (length == 0) {
      return Failure{"invalid utf-8 sequence of " + std::to_string(invalid_length) + " bytes from index " +
                     std::to_string(at)};
    }
    at += length;
  }
  return std::nullopt;
}

// Trims the front only, keeping trailing spaces. The pointer difference is valid because trim
// returns a view into the same text.
std::string_view without_leading_space(std::string_view text) {
  const std::string_view trimmed = trim(text);
  if (trimmed.empty()) return {};
  return text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

std::string line_too_long() {
  return "coach stream sent a line longer than " + byte_size_text(limits::kMaxStreamLineBytes);
}

}  // namespace

// Empties both members and asks for their memory back; the message is already a string of its own,
// so clearing the buffer cannot damage it.
MaybeFailure EventBlockReader::fail(std::string text) {
  buffer_.clear();
  buffer_.shrink_to_fit();
  pending_.clear();
  pending_.shrink_to_fit();
  return Failure{std::move(text)};
}

MaybeFailure EventBlockReader::feed(std::string_view piece, const OnBlock& on_block) {
  std::size_t line_start = 0;
  // Bytes held from earlier calls contain no line feed, so the search starts behind them. With
  // "dat" held and "a: 1\n\n" fed, it starts at 3, finds the end of "data: 1" at 7, and the empty
  // line after it delivers "1".
  std::size_t search_from = buffer_.size();
  buffer_.append(piece);
  for (std::size_t end; (end = buffer_.find('\n', search_from)) != std::string::npos; search_from = line_start) {
    std::string_view line(buffer_.data() + line_start, end - line_start);
    line_start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.size() > limits::kMaxStreamLineBytes) return fail(line_too_long());
    if (auto problem = utf8_problem(line)) return fail("coach stream emitted invalid UTF-8: " + *problem);
    if (auto problem = handle_line(line, on_block)) return fail(std::move(*problem));
  }
  // Erased once after the loop, since the line views point into the buffer while it runs.
  buffer_.erase(0, line_start);
  // The open line may still lose a carriage return before its line feed.
  if (buffer_.size() > limits::kMaxStreamLineBytes + 1) return fail(line_too_long());
  return std::nullopt;
}

MaybeFailure EventBlockReader::handle_line(std::string_view line, const OnBlock& on_block) {
  if (line.starts_with("data:")) {
    const std::string_view data = without_leading_space(line.substr(5));
    // Checked before appending, and the extra 1 counts the line feed that joins this line to
    // earlier data.
    if (pending_.size() + (pending_.empty() ? 0 : 1) + data.size() > limits::kMaxStreamEventBytes)
      return Failure{"coach stream sent an event larger than " + byte_size_text(limits::kMaxStreamEventBytes)};
    if (!pending_.empty()) pending_ += '\n';
    pending_ += data;
  } else if (is_blank(line)) {
    // Blank lines with no data gathered deliver nothing. Lines that are neither blank nor "data:"
    // match no branch and are skipped.
    if (pending_.empty()) return std::nullopt;
    // The callback gets a reference to a string that is cleared right afterwards, so it must copy
    // what it wants to keep.
    on_block(pending_);
    pending_.clear();
  }
  return std::nullopt;
}

}  // namespace qm::coach
