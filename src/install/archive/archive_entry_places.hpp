#pragma once
// Where the entries of an archive land below its extraction root, decided from their names alone
// before anything is written. The game runs under Wine, which ignores letter case, so folder names
// that differ only in ASCII case are one folder: every later spelling lands where the first one
// did. Two files whose names differ only in case would be one file: the archive is refused.
#include "base/result.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

namespace qm::install {

struct ArchiveEntryPlace {
  std::filesystem::path target;
  bool folder = false;
};

class ArchiveEntryPlaces {
 public:
  explicit ArchiveEntryPlaces(std::filesystem::path root) : root_(std::move(root)) {}

  // The place of the next entry, named as stored ("/" or "\" separates; a trailing separator
  // makes a folder). Refused: a name that leaves the root ("Zip entry escapes extraction root:
  // {}"), a component holding a control character or ":", a file entry naming the root itself,
  // a name used as a file by one entry and as a folder by another, and a file whose name differs
  // from an earlier file's only in case (an entry of the very same name replaces the earlier one).
  Result<ArchiveEntryPlace> place(std::string_view name);

 private:
  struct Known {
    std::string spelled;  // the components as the first entry spelled them, joined with "/"
    std::string named;    // the components as this entry spelled them, joined with "/"
    bool file = false;
  };

  std::filesystem::path root_;
  // By the components lower-cased in ASCII and joined with "/".
  std::unordered_map<std::string, Known> known_;
};

}  // namespace qm::install
