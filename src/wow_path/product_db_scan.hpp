#pragma once
// Battle.net's product.db is a binary file in which install folders appear as plain text.
#include <string>
#include <string_view>
#include <vector>

namespace qm::wow_path {

// The install folders named in the file's bytes, left to right: a drive letter, ":", "/" or "\",
// then the shortest run of printable ASCII up to "World of Warcraft" (letters in any case). A
// character outside printable ASCII ends a run, so no match crosses one.
std::vector<std::string> product_db_install_paths(std::string_view bytes);

}  // namespace qm::wow_path
