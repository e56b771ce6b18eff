#include "common/files/file_names.hpp"

#include "common/text/text.hpp"
#include "common/text/utf8.hpp"

namespace qm {
namespace {

// "scheme://..." as the URL standard reads a scheme: a letter, then letters, digits, "+", "-", ".".
bool has_url_scheme(std::string_view text) {
  const size_t colon = text.find("://");
  if (colon == std::string_view::npos || colon == 0) return false;
  for (size_t i = 0; i < colon; ++i) {
    const char c = text[i];
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && (i == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return false;
  }
  return true;
}

// Byte length of the UTF-8 character at the start of `text` (1 for a byte that starts none).
size_t character_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return length <= text.size() && is_valid_utf8(text.substr(0, length)) ? length : 1;
}

}  // namespace

std::string file_name_from_url(std::string_view text) {
  std::string_view rest = trim(text);
  if (has_url_scheme(rest)) rest = rest.substr(0, rest.find_first_of("?#"));
  while (!rest.empty()) {
    const size_t separator = rest.find_last_of("/\\");
    const std::string_view last = separator == std::string_view::npos ? rest : rest.substr(separator + 1);
    rest = separator == std::string_view::npos ? std::string_view() : rest.substr(0, separator);
    if (last.empty() || last == ".") continue;
    if (last == ".." || !is_valid_utf8(last)) break;
    return std::string(last);
  }
  return "payload.bin";
}

std::string sanitize_file_name(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // The system reads a name only up to a NUL; no control character is kept either.
    if (byte < 0x20 || byte == 0x7F || std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos) c = '_';
  }
  if (name == "." || name == "..") name = "_";
  return name;
}

std::string sanitize_version_chars(std::string_view version) {
  std::string safe;
  while (!version.empty()) {
    const char c = version[0];
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
                      c == '-' || c == '.' || c == '_';
    safe += kept ? c : '_';
    version.remove_prefix(character_length(version));
  }
  return safe;
}

}  // namespace qm
