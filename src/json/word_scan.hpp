#pragma once
// Searching text eight bytes at a time. Texts here are mostly long plain runs (import strings run
// to hundreds of kilobytes) with a rare byte that needs a closer look: a whole word is tested at
// once and only a word that holds such a byte is looked at byte by byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace qm::json::word_scan {

using Word = std::uint64_t;

inline constexpr Word kOnes = 0x0101010101010101ULL;
inline constexpr Word kHighBits = 0x8080808080808080ULL;

inline Word load(const char* at) {
  Word word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// Non-zero exactly when some byte of the word is below `limit` (at most 0x80).
constexpr Word any_below(Word word, unsigned char limit) { return (word - kOnes * limit) & ~word & kHighBits; }

// Non-zero exactly when some byte of the word is `byte`.
constexpr Word any_equal(Word word, unsigned char byte) { return any_below(word ^ (kOnes * byte), 1); }

// Non-zero exactly when some byte of the word is not ASCII.
constexpr Word any_non_ascii(Word word) { return word & kHighBits; }

// The offset of the first byte at or after `from` for which `stops(byte)` holds, else the text's
// size. `word_may_stop(word)` must be non-zero for every word that holds such a byte.
template <class WordTest, class ByteTest>
std::size_t find_first(std::string_view text, std::size_t from, WordTest word_may_stop, ByteTest stops) {
  const char* data = text.data();
  const std::size_t size = text.size();
  for (;;) {
    while (from + sizeof(Word) <= size && !word_may_stop(load(data + from))) from += sizeof(Word);
    const std::size_t end = std::min(size, from + sizeof(Word));
    for (; from < end; ++from)
      if (stops(static_cast<unsigned char>(data[from]))) return from;
    if (from == size) return size;
  }
}

}  // namespace qm::json::word_scan
