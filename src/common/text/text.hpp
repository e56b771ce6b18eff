#pragma once
// Small text operations shared by every subsystem. Texts are UTF-8.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

constexpr bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// One ASCII letter's other case, every other byte kept: unlike tolower and toupper, the same in
// every locale (Turkish has no upper-case "i").
constexpr char to_ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char to_ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
// Not empty, and ASCII digits only.
bool all_ascii_digits(std::string_view text);

// Without white space (Unicode White_Space) at both ends.
std::string_view trim(std::string_view text);
// Empty once trimmed.
bool is_blank(std::string_view text);

// ASCII letters lowered, every other byte kept.
std::string ascii_lower(std::string_view text);
// The same bytes once ASCII letters are lowered on both sides.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b);
// Full Unicode lower-case mapping (one character may become several); invalid UTF-8 sequences
// become U+FFFD first.
std::string unicode_lower(std::string_view text);

// Every occurrence of `from` (not empty) replaced by `to`, scanning left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// The pieces between separators, empty ones included ("a,,b" gives "a", "", "b").
std::vector<std::string_view> split(std::string_view text, char separator);

std::string join(const std::vector<std::string>& pieces, std::string_view separator);

// A size for people: "64 MiB", "2 GiB" when it is a whole number of them, else "1000 bytes".
std::string byte_size_text(std::uint64_t bytes);

}  // namespace qm
