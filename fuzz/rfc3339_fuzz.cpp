// Feeds arbitrary texts, as the web service's times arrive, to the RFC 3339 reader, and arbitrary
// instants to the writer: neither may crash, overflow or read out of bounds; a time that reads
// writes out as a text that reads back as the same instant, and every instant of the clock writes
// out as a text that reads back as itself, unless its year lies outside those the reader takes.
#include "common/time/rfc3339.hpp"
#include "require.hpp"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

using fuzz::require;

using Instant = std::chrono::sys_time<std::chrono::nanoseconds>;

int year_of(const std::string& text) {
  int year = 0;
  require(std::from_chars(text.data(), text.data() + 4, year).ec == std::errc());
  return year;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (const auto instant = qm::parse_rfc3339(text)) {
    const std::string written = qm::format_rfc3339_utc(*instant);
    require(qm::parse_rfc3339(written) == instant);
    require(written.ends_with("+00:00"));
  }

  if (size >= sizeof(std::int64_t)) {
    std::int64_t count = 0;
    std::memcpy(&count, data, sizeof count);
    const Instant instant{std::chrono::nanoseconds{count}};
    const std::string written = qm::format_rfc3339_utc(instant);
    const int year = year_of(written);
    require(year >= 1677 && year <= 2262);
    const auto read = qm::parse_rfc3339(written);
    if (year >= 1678 && year <= 2261) require(read == instant);
    else require(!read);
  }
  return 0;
}
