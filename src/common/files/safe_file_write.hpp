#pragma once
// Every file the app owns (state files, caches, exports, downloads) is written through here: the
// bytes go to a temporary file in the target's folder, are flushed to disk and then renamed over
// the target, so a crash or a full disk never leaves a half-written file under the real name.
// Each write first removes what killed writers left for the same target.
#include "base/maybe_failure.hpp"

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Whether a missing parent folder is created, or fails the write (files the user placed, such
// as an export, go only where the user said).
enum class MissingFolders { create, fail };

// Whether the bytes are flushed to disk before the rename. Only files that are rebuilt or fetched
// again when lost skip it: scratch files checked and consumed at once (a payload in Staging) and
// the generated Lua files every scan rewrites. A kill never loses written bytes and the target is
// still replaced whole; only a power cut may leave the older file.
enum class Flush { to_disk, skip };

// Replaces the target whole. Gives the error text ("{system text} (os error N)") on failure, in
// which case the target is untouched.
MaybeFailure write_file_atomically(const std::filesystem::path& target, std::string_view bytes,
                                   MissingFolders missing_folders = MissingFolders::create,
                                   Flush flush = Flush::to_disk);

// The same for content that arrives in pieces: `open`, `append` as often as needed, `commit`.
// A file that is never committed is removed when the object ends.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::filesystem::path target, MissingFolders missing_folders = MissingFolders::create,
                            Flush flush = Flush::to_disk);
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  MaybeFailure open();
  MaybeFailure append(std::string_view bytes);
  // Appends the bytes of the file `source`, read piece by piece, so a large one is never held whole.
  MaybeFailure append_file(const std::filesystem::path& source);
  // Flushes and closes the new content, which then lies whole beside the target until `commit`
  // puts it in place; for a change of many files that replaces none before all are written.
  MaybeFailure seal();
  // Replaces the target with what was appended, sealing it first when that is not done yet.
  MaybeFailure commit();

 private:
  void discard();

  std::filesystem::path target_;
  MissingFolders missing_folders_;
  Flush flush_;
  std::filesystem::path temporary_;
  int descriptor_ = -1;
  bool sealed_ = false;
};

// Removes the temporary files of `target` that no writer will finish: those of a process that no
// longer runs (killed half way), and this process's own that no open writer holds. Failures to
// remove are ignored; the next sweep tries again.
void remove_abandoned_temporaries(const std::filesystem::path& target);

// The same for the temporaries of every target directly in `folder`: for the app's own folders,
// where every name of that form is the app's.
void remove_abandoned_temporaries_in(const std::filesystem::path& folder);

// The process that wrote a temporary file of this name (".{target}.tmp-{pid}-{counter}"); nothing
// for any other name.
std::optional<pid_t> temporary_writer(std::string_view name);

}  // namespace qm
