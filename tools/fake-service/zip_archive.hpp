#pragma once
// ZIP archives made with the archive library's writer (deflate): the add-on payloads the service
// hosts and the archives tests download.
#include <string>
#include <utility>
#include <vector>

namespace fake_service {

// Each entry is (name, content); a name ending in "/" is a folder.
std::string zip_archive(const std::vector<std::pair<std::string, std::string>>& entries);

}  // namespace fake_service
