#include "auth/callback_request.hpp"

#include "auth/form_encoding.hpp"
#include "common/text/utf8.hpp"

#include <vector>

namespace qm::auth {

namespace {

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::vector<std::string_view> split_at_white_space(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && is_space(line[i])) ++i;
    const std::size_t start = i;
    while (i < line.size() && !is_space(line[i])) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

}  // namespace

CallbackRequest read_callback_request(std::string_view bytes) {
  const std::string text = utf8_lossy(bytes);
  std::string_view line = text;
  line = line.substr(0, line.find('\n'));
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  const std::vector<std::string_view> words = split_at_white_space(line);
  if (words.size() < 2 || words[0] != "GET") return {};
  std::string_view target = words[1];
  target = target.substr(0, target.find('#'));
  const std::size_t query_start = target.find('?');
  if (target.substr(0, query_start) != "/auth/callback") return {};

  CallbackRequest request;
  request.is_callback = true;
  if (query_start != std::string_view::npos) request.code = first_query_value(target.substr(query_start + 1), "code");
  return request;
}

}  // namespace qm::auth
