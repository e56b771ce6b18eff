#pragma once
#include <cstddef>
#include <cstdint>

// What one piece of outside input may cost the player's machine. Every download, archive,
// document and event stream the app reads is held to these; a larger one is refused whole.
namespace qm::limits {

// A payload or installer download.
inline constexpr std::uint64_t max_download_bytes = std::uint64_t{2} << 30;
// One archive, all its entries expanded, and how many entries it may hold.
inline constexpr std::uint64_t max_archive_expanded_bytes = std::uint64_t{2} << 30;
inline constexpr std::size_t max_archive_entries = 100'000;
// A JSON answer of a service, or a state file of the app's own.
inline constexpr std::size_t max_document_bytes = std::size_t{64} << 20;
// One line, and one event of several lines, of a server-sent event stream.
inline constexpr std::size_t max_stream_line_bytes = std::size_t{1} << 20;
inline constexpr std::size_t max_stream_event_bytes = std::size_t{4} << 20;
// The instance lock file's record of its holder: a process id and a host name.
inline constexpr std::size_t max_lock_record_bytes = 128;

}  // namespace qm::limits
