#pragma once
// A large add-on of many Lua files (the size of a big boss-mod pack), for installs that must stay
// whole and fast: its entries in archive form, each file's content telling which version it is.
#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fake_service {

// "{folder}/" with "{folder}.toc" of `version` and `files` Lua files of about `file_bytes` bytes
// each, spread over sub-folders of 100 files. Names ending in "/" are folders. `dense` fills the
// files with tokens that compress about as little as packed data does, so the archive keeps
// most of its size.
std::vector<std::pair<std::string, std::string>> large_addon_entries(const std::string& folder,
                                                                     const std::string& version, int files,
                                                                     std::size_t file_bytes, bool dense = false);

// The files of `entries` by their path inside "{folder}/", as an install lays them down.
std::map<std::string, std::string> addon_folder_files(const std::vector<std::pair<std::string, std::string>>& entries,
                                                      const std::string& folder);

}  // namespace fake_service
