#pragma once
#include <cstddef>
#include <cstdint>

// What one piece of outside input may cost the player's machine. Every download, archive,
// document and event stream the app reads is held to these; a larger one is refused whole.
namespace qm::limits {

// A payload or installer download.
inline constexpr std::uint64_t kMaxDownloadBytes = std::uint64_t{2} << 30;
// One archive, all its entries expanded, and how many entries it may hold.
inline constexpr std::uint64_t kMaxArchiveExpandedBytes = std::uint64_t{2} << 30;
inline constexpr std::size_t kMaxArchiveEntries = 100'000;
// A JSON answer of a service, or a state file of the app's own.
inline constexpr std::size_t kMaxDocumentBytes = std::size_t{64} << 20;
// One line, and one event of several lines, of a server-sent event stream.
inline constexpr std::size_t kMaxStreamLineBytes = std::size_t{1} << 20;
inline constexpr std::size_t kMaxStreamEventBytes = std::size_t{4} << 20;
// The instance lock file's record of its holder: a process id and a host name.
inline constexpr std::size_t kMaxLockRecordBytes = 128;

}  // namespace qm::limits
