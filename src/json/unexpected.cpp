#include "json/unexpected.hpp"

#include "json/number_text.hpp"

#include <cstdio>

namespace qm::json {

std::string describe_number(const Number& number) {
  if (const auto* unsigned_value = std::get_if<std::uint64_t>(&number)) {
    return "integer `" + std::to_string(*unsigned_value) + "`";
  }
  if (const auto* signed_value = std::get_if<std::int64_t>(&number)) {
    return "integer `" + std::to_string(*signed_value) + "`";
  }
  return "floating point `" + format_double(std::get<double>(number)) + "`";
}

namespace {

void append_code_point_escape(std::string& out, unsigned code_point) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "\\u{%x}", code_point);
  out += buffer;
}

}  // namespace

std::string describe_string(std::string_view text) {
  std::string out = "string \"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    switch (byte) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          append_code_point_escape(out, byte);
        } else if (byte == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xa0) {
          // The C1 control characters U+0080..U+009F.
          append_code_point_escape(out, static_cast<unsigned char>(text[i + 1]));
          ++i;
        } else {
          out.push_back(static_cast<char>(byte));
        }
    }
  }
  out.push_back('"');
  return out;
}

std::string describe_bool(bool flag) { return flag ? "boolean `true`" : "boolean `false`"; }

std::string invalid_type(std::string_view met, std::string_view expected) {
  return "invalid type: " + std::string(met) + ", expected " + std::string(expected);
}

std::string invalid_value(std::string_view met, std::string_view expected) {
  return "invalid value: " + std::string(met) + ", expected " + std::string(expected);
}

}  // namespace qm::json
