/*
 * Turns package and address text into file names and URL path text. Each function works from its
 * arguments alone, with no shared state.
 */
#include "install/sources/payload_name.hpp"

#include "common/files/file_names.hpp"
#include "common/text/text.hpp"

namespace qm::install {
namespace {

bool stays_unencoded(unsigned char byte) {
  return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '*' ||
         byte == '-' || byte == '.' || byte == '_';
}

void append_form_encoded(std::string& out, std::string_view piece) {
  constexpr char kHex[] = "0123456789ABCDEF";
  for (const char c : piece) {
    // The cast keeps bytes of 0x80 and up positive, so byte >> 4 stays within the sixteen digits:
    // 0xC3 gives "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if (stays_unencoded(byte)) {
      out.push_back(c);
    } else {
      out.push_back('%');
      out.push_back(kHex[byte >> 4]);
      out.push_back(kHex[byte & 0x0F]);
    }
  }
}

}  // namespace

std::string payload_file_name(std::string_view text) {
  const std::string_view trimmed = trim(text);
  if (trimmed.empty()) return "payload.bin";
  return sanitize_file_name(trimmed);
}

std::string single_file_payload_name(const ManagedPackage& package) {
  if (package.download && !is_blank(package.download->file_name)) return std::string(trim(package.download->file_name));
  return file_name_from_url(package.source.url);
}

std::string encode_url_path(std::string_view text, bool drop_empty) {
  std::string out;
  bool first = true;
  for (const std::string_view piece : split(text, '/')) {
    if (drop_empty && piece.empty()) continue;
    // The flag tracks written pieces instead of testing out for emptiness: with drop_empty false,
    // "/a" starts with an empty piece and must still give "/a".
    if (!first) out.push_back('/');
    first = false;
    append_form_encoded(out, piece);
  }
  return out;
}

}  // namespace qm::install
