/*
 * Writes JSON values as Lua source in two forms, both by recursion over arrays and objects. The
 * one-line form builds a list of finished item texts and joins them, with lua_inline_value and
 * lua_table_fields calling each other for nested objects; the block form appends to one output
 * string and carries the depth along. Keys and texts are written alike in both, but numbers are
 * not: only the block form goes through block_number.
 */
#include "lua/lua_values.hpp"

#include "json/number_text.hpp"
#include "lua/lua_text.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

namespace qm::lua {
namespace {

constexpr std::array<std::string_view, 21> reserved_words = {
    "and",   "break", "do",  "else", "elseif", "end",    "false", "for",  "function", "if",   "in",
    "local", "nil",   "not", "or",   "repeat", "return", "then",  "true", "until",    "while"};

bool is_identifier_start(char c) { return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_identifier_char(char c) { return is_identifier_start(c) || (c >= '0' && c <= '9'); }

// Reserved words look like identifiers but would be a syntax error as bare keys, so end is refused
// here and lua_table_key writes it as ["end"]. Keys that are empty or start with a digit are
// refused too.
bool is_bare_key(std::string_view key) {
  if (key.empty() || !is_identifier_start(key.front())) return false;
  for (const char c : key) {
    if (!is_identifier_char(c)) return false;
  }
  for (const std::string_view word : reserved_words) {
    if (key == word) return false;
  }
  return true;
}

void indent(std::string& out, std::size_t depth) { out.append(depth * 2, ' '); }

// "{a, b}": the items on one line.
std::string inline_table(const std::vector<std::string>& items) {
  std::string out = "{";
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (index > 0) out += ", ";
    out += items[index];
  }
  return out + "}";
}

// Expects a number: the last branch dereferences the double without a check, so callers must have
// ruled out the other types first.
std::string block_number(const json::Value& number) {
  if (const auto* unsigned_value = number.get_if<std::uint64_t>()) {
    if (*unsigned_value <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      return std::to_string(*unsigned_value);
    }
    // Beyond the signed 64-bit range the value is rounded to the nearest double, so
    // 9223372036854775809 is passed on as 9223372036854775808.
    return json::plain_decimal_text(static_cast<double>(*unsigned_value));
  }
  if (const auto* signed_value = number.get_if<std::int64_t>()) return std::to_string(*signed_value);
  const double floating = *number.get_if<double>();
  // Infinities become nil as well as NaN, since Lua has no literal for either.
  return std::isfinite(floating) ? json::plain_decimal_text(floating) : "nil";
}

}  // namespace

std::string lua_table_key(std::string_view key) {
  if (is_bare_key(key)) return std::string(key);
  return "[" + lua_quote_string(key) + "]";
}

std::string lua_inline_value(const json::Value& value) {
  if (value.is_null()) return "nil";
  if (const auto* flag = value.get_if<bool>()) return *flag ? "true" : "false";
  if (const auto* text = value.get_if<std::string>()) return lua_quote_string(*text);
  if (const auto* elements = value.get_if<json::Array>()) {
    std::vector<std::string> items;
    items.reserve(elements->size());
    // A null element is written as nil and not dropped, so the elements after it keep their
    // positions.
    for (const json::Value& element : *elements) items.push_back(lua_inline_value(element));
    return inline_table(items);
  }
  if (const auto* members = value.get_if<json::Object>()) return inline_table(lua_table_fields(*members));
  return json::number_text(value);
}

std::vector<std::string> lua_table_fields(const json::Object& members) {
  std::vector<std::string> fields;
  fields.reserve(members.size());
  for (const auto& [key, member] : members) fields.push_back(lua_table_key(key) + " = " + lua_inline_value(member));
  return fields;
}

// The first line gets no indent, because the caller has already written the indent or the key in
// front of it. Only the inner lines and the closing brace are indented here: at depth 1 the
// members get four blanks and the brace two.
void lua_block_value(std::string& out, const json::Value& value, std::size_t depth) {
  if (value.is_null()) {
    out += "nil";
  } else if (const auto* flag = value.get_if<bool>()) {
    out += *flag ? "true" : "false";
  } else if (const auto* text = value.get_if<std::string>()) {
    out += lua_quote_string(*text);
  } else if (const auto* elements = value.get_if<json::Array>()) {
    // An empty table stays on one line; without this return it would be spread over two.
    if (elements->empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (const json::Value& element : *elements) {
      indent(out, depth + 1);
      lua_block_value(out, element, depth + 1);
      out += ",\n";
    }
    indent(out, depth);
    out += '}';
  } else if (const auto* members = value.get_if<json::Object>()) {
    if (members->empty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (const auto& [key, member] : *members) {
      indent(out, depth + 1);
      out += lua_table_key(key);
      out += " = ";
      lua_block_value(out, member, depth + 1);
      out += ",\n";
    }
    indent(out, depth);
    out += '}';
  } else {
    out += block_number(value);
  }
}

}  // namespace qm::lua
