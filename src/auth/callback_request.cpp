#include "auth/callback_request.hpp"

#include "auth/form_encoding.hpp"
#include "common/text/text.hpp"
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

// Takes the next line off `rest`, without its line feed and a carriage return before it.
std::string_view take_line(std::string_view& rest) {
  const std::size_t end = rest.find('\n');
  std::string_view line = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// True when the header lines hold exactly one Host header and it names `host`. A browser always
// sends one; a page elsewhere that made the browser come here (DNS rebinding) names its own.
bool names_only_host(std::string_view headers, std::string_view host) {
  int hosts = 0;
  bool matches = false;
  while (!headers.empty()) {
    const std::string_view line = take_line(headers);
    if (line.empty()) break;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !equals_ignoring_ascii_case(line.substr(0, colon), "host")) continue;
    ++hosts;
    matches = trim(line.substr(colon + 1)) == host;
  }
  return hosts == 1 && matches;
}

}  // namespace

CallbackRequest read_callback_request(std::string_view bytes, const CallbackAddress& address) {
  const std::string text = utf8_lossy(bytes);
  std::string_view rest = text;
  const std::string_view line = take_line(rest);

  const std::vector<std::string_view> words = split_at_white_space(line);
  if (words.size() < 2 || words[0] != "GET") return {};
  std::string_view target = words[1];
  target = target.substr(0, target.find('#'));
  const std::size_t query_start = target.find('?');
  if (target.substr(0, query_start) != address.path() || !names_only_host(rest, address.host())) return {};

  CallbackRequest request;
  request.is_callback = true;
  if (query_start != std::string_view::npos) request.code = first_query_value(target.substr(query_start + 1), "code");
  return request;
}

}  // namespace qm::auth
