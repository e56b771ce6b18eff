/*
 * Carries a payload from its source into the game folder in one straight run. install_from_payload
 * brings the file into staging, settles its digest, compares it with the pin, plans the entry
 * changes and hands the finished list to change_game_folder. The order matters: with a pin,
 * extraction and planning see only a payload that matched it, and the game folder is left alone
 * until every target is planned. The helpers answer with a Step or a MaybeFailure, so a failure
 * text travels up as a value.
 */
#include "install/payload_download.hpp"

#include "base/maybe_failure.hpp"
#include "common/files/case_insensitive_path.hpp"
#include "common/files/file_copy.hpp"
#include "common/files/game_relative_path.hpp"
#include "common/files/lexical_path.hpp"
#include "common/files/path_helpers.hpp"
#include "common/files/sha256_file.hpp"
#include "common/http/http_client.hpp"
#include "common/sha256_text.hpp"
#include "common/text/isolated_text.hpp"
#include "common/text/text.hpp"
#include "install/archive/archive_extraction.hpp"
#include "install/backups/install_backups.hpp"
#include "install/game_folder_links.hpp"
#include "install/install_placement.hpp"
#include "install/sources/payload_name.hpp"
#include "install/sources/source_download.hpp"
#include "install/transaction/game_folder_change.hpp"

#include <system_error>
#include <variant>
#include <vector>

namespace qm::install {
namespace {

namespace fs = std::filesystem;

// Where the payload lies in the staging folder, whether it is an archive, and its digest when it
// was taken on the way in.
struct Payload {
  fs::path path;
  bool is_zip = false;
  // Empty for a payload copied from a local path; install_from_payload then reads the staged file
  // to get it.
  std::optional<std::string> sha256;
};

// A type of its own, so a failure text cannot be mistaken for the result, even where that is a
// path or a string.
struct Failed {
  std::string text;
};

// Test for Failed with std::get_if before taking the value, since std::get throws when the other
// alternative is held.
template <class T>
using Step = std::variant<T, Failed>;

Step<Payload> bring_payload_in(const ManagedPackage& package, const fs::path& staging_folder) {
  auto client = http::build_http_client();
  if (!client) return Failed{client.error()};
  auto resolved = resolve_package_download(package, *client);
  if (!resolved) return Failed{resolved.error()};
  Payload payload{staging_folder / resolved->file_name, resolved->is_zip, std::nullopt};
  // The address comes first: when it is set, a local path is not looked at.
  if (resolved->url) {
    Sha256 digest;
    // The digest is fed as the pieces arrive, which saves reading the whole file a second time. It
    // is captured by reference and has to outlive the download call.
    const auto hash = [&digest](std::string_view piece) { digest.update(piece); };
    // A scratch file: checked and consumed right away, so it need not wait for the disk.
    if (auto head = client->download(*resolved->url, payload.path, {}, hash, /*flush=*/false); !head)
      return Failed{head.error()};
    payload.sha256 = digest.finish_hex();
    return payload;
  }
  if (resolved->local_path) {
    if (auto failure = copy_file_whole(*resolved->local_path, payload.path, ExistingEntry::replace))
      return Failed{*failure};
    // A local payload also counts as an archive by its extension, whatever the resolver said;
    // "Foo.ZIP" qualifies. The extension is that of the name in staging, not of the file it was
    // copied from. For a downloaded payload the resolver's word alone counts.
    payload.is_zip = payload.is_zip || equals_ignoring_ascii_case(payload.path.extension().string(), ".zip");
    return payload;
  }
  return Failed{std::string(kNoPayloadText)};
}

// Where one target receives the single file; a catalogue path that leads outside the game folder
// is refused. Nothing is created yet: the game folder changes only as a whole.
Step<fs::path> single_file_destination(const InstallTarget& target, const fs::path& retail_folder,
                                       const std::string& file_name) {
  fs::path destination;
  if (equals_ignoring_ascii_case(target.type, "icons")) {
    destination = resolve_ignoring_case(retail_folder, "Interface/ICONS") / file_name;
  } else {
    GameRelativePath place = resolve_game_relative_path(retail_folder, trim(target.path));
    if (place.refused()) return Failed{place.refusal};
    std::error_code error;
    // The path means a folder when it is one on disk or has no extension, otherwise the file
    // itself. "Interface/AddOns/Foo" receives the payload under its own name even if Foo does not
    // exist yet, while "Fonts/a.ttf" is the final name. A folder with a dot in its name is
    // recognised only if it already exists.
    if (fs::is_directory(place.path, error) || !place.path.has_extension()) {
      destination = find_entry_ignoring_case(place.path, file_name).value_or(place.path / file_name);
    } else {
      destination = place.path;
    }
  }
  // Tested after the file name was joined, so the name is covered as well as the folder, for both
  // branches above.
  if (!lies_within_lexically(destination, retail_folder) ||
      !reached_through_game_folders(retail_folder, destination.parent_path())) {
    return Failed{"Refused the file name \"" + file_name + "\": it leads outside the game folder."};
  }
  return destination;
}

// Every target gets a change with the same staged file as its source. The name comes from the
// package, not from the staged file.
MaybeFailure plan_single_file(const ManagedPackage& package, const fs::path& payload, const fs::path& retail_folder,
                              std::vector<EntryChange>& changes) {
  const std::string file_name = single_file_payload_name(package);
  for (const InstallTarget& target : package.install_targets) {
    Step<fs::path> destination = single_file_destination(target, retail_folder, file_name);
    if (auto* failed = std::get_if<Failed>(&destination)) return Failure{failed->text};
    add_entry_change(changes, {std::get<fs::path>(destination), false, {payload}, false, false});
  }
  return std::nullopt;
}

MaybeFailure plan_archive(const ManagedPackage& package, const fs::path& payload, const fs::path& retail_folder,
                          const fs::path& staging_folder, std::vector<EntryChange>& changes) {
  // A subfolder beside the payload, so placement searches the extracted content only and does not
  // meet the archive file itself.
  const fs::path extraction_folder = staging_folder / "extracted";
  QM_TRY(extract_zip_guarded(payload, extraction_folder));
  return plan_install_targets(package, retail_folder, extraction_folder, changes);
}

}  // namespace

OperationResult install_from_payload(const ManagedPackage& package, const fs::path& retail_folder,
                                     const fs::path& staging_folder, const std::optional<std::string>& pinned_sha256) {
  const auto failure = [&](const std::string& text) {
    return operation_failure(isolated(package.name) + " install failed: " + text);
  };

  Step<Payload> brought = bring_payload_in(package, staging_folder);
  if (auto* failed = std::get_if<Failed>(&brought)) return failure(failed->text);
  const Payload& payload = std::get<Payload>(brought);

  std::string observed;
  if (payload.sha256) {
    observed = *payload.sha256;
  } else {
    // Hashes the staged copy, not the original it came from, so the digest describes the very file
    // that is placed or extracted.
    const FileDigest digest = sha256_file(payload.path);
    if (!digest.hex) return failure(digest.error);
    observed = *digest.hex;
  }
  // Letter case does not count; digests of different length differ.
  if (pinned_sha256 && !equals_ignoring_ascii_case(*pinned_sha256, observed)) {
    return operation_failure("Hash mismatch for " + isolated(package.name) + ". Expected " + *pinned_sha256 + ", got " +
                             observed + ".");
  }

  std::vector<EntryChange> changes;
  const MaybeFailure planned = payload.is_zip
                                   ? plan_archive(package, payload.path, retail_folder, staging_folder, changes)
                                   : plan_single_file(package, payload.path, retail_folder, changes);
  if (planned) return failure(*planned);
  // An empty target list, or an archive whose targets are of unknown types, plans nothing without
  // failing. This check keeps that from being reported as an install.
  if (changes.empty()) return failure(std::string(kNothingPlacedText));

  // Names the backup set. It is taken separately from the staging folder's stamp, so the two need
  // not be equal.
  const std::string stamp = backup_timestamp();
  const GameFolderOperation operation{operation_folder(stamp, package.id), std::string(kIndexFileName), package.id,
                                      package.name, OldEntries::back_up};
  ChangeOutcome changed = change_game_folder(operation, changes);
  // With swapped_whole set the new entries are in place and only the index is missing, so the text
  // must say so. This test has to precede the plain one, which would claim that the install
  // failed.
  if (changed.failure && changed.swapped_whole)
    return operation_failure(isolated(package.name) + " installed but backup index failed: " + *changed.failure);
  if (changed.failure) return failure(*changed.failure);
  // Without a pin nothing was compared, so the message carries the digest that was seen.
  const std::string message =
      pinned_sha256 ? isolated(package.name) + " installed."
                    : isolated(package.name) + " installed without sha256 verification. Observed sha256: " + observed;
  return {true, message, changed.records.size()};
}

}  // namespace qm::install
