#include "coach/event_block_reader.hpp"

#include "common/text.hpp"
#include "json/utf8.hpp"

namespace qm::coach {
namespace {

std::optional<std::string> utf8_problem(std::string_view line) {
  for (std::size_t at = 0; at < line.size();) {
    std::size_t invalid_length = 0;
    const std::size_t length = json::utf8_sequence_length(line, at, invalid_length);
    if (length == 0)
      return "invalid utf-8 sequence of " + std::to_string(invalid_length) + " bytes from index " + std::to_string(at);
    at += length;
  }
  return std::nullopt;
}

std::string_view without_leading_space(std::string_view text) {
  const std::string_view trimmed = trim(text);
  if (trimmed.empty()) return {};
  return text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

}  // namespace

std::optional<std::string> EventBlockReader::feed(std::string_view piece, const OnBlock& on_block) {
  std::size_t line_start = 0;
  std::size_t search_from = buffer_.size();
  buffer_.append(piece);
  for (std::size_t end; (end = buffer_.find('\n', search_from)) != std::string::npos; search_from = line_start) {
    std::string_view line(buffer_.data() + line_start, end - line_start);
    line_start = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (auto problem = utf8_problem(line)) {
      buffer_.clear();
      return "coach stream emitted invalid UTF-8: " + *problem;
    }
    handle_line(line, on_block);
  }
  buffer_.erase(0, line_start);
  if (buffer_.size() > kMaxEventBytes || pending_.size() > kMaxEventBytes) {
    buffer_.clear();
    pending_.clear();
    return "coach stream sent an event of more than " + std::to_string(kMaxEventBytes) + " bytes";
  }
  return std::nullopt;
}

void EventBlockReader::handle_line(std::string_view line, const OnBlock& on_block) {
  if (line.starts_with("data:")) {
    if (!pending_.empty()) pending_ += '\n';
    pending_ += without_leading_space(line.substr(5));
  } else if (is_blank(line)) {
    if (pending_.empty()) return;
    on_block(pending_);
    pending_.clear();
  }
}

}  // namespace qm::coach
