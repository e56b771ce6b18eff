/*
 * Gives a test a private folder on disk and turns a folder's contents into maps that can be
 * compared whole. The constructor makes the folder, write fills it and the destructor removes it.
 * The two tree functions walk recursively, key entries by relative path and take file contents
 * from read_file.
 */
#include "support/temp_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

namespace test_support {

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the six X's in place, so the pattern must be a mutable
  // string and holds the real path afterwards.
  std::string pattern = (std::filesystem::temp_directory_path() / "qm-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The filesystem calls below report through this code, since an exception leaving a destructor
  // would end the test program.
  std::error_code ignored;
  // Tests may leave read-only folders behind; make them writable so removal succeeds.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links, so the link check keeps the permission change from reaching a
    // folder outside this one.
    if (it->is_directory(ignored) && !it->is_symlink(ignored))
      std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                   ignored);
  }
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(std::string_view relative, std::string_view content) const {
  auto target = path_ / std::filesystem::path(relative);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream(target, std::ios::binary).write(content.data(), static_cast<std::streamsize>(content.size()));
  return target;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::map<std::string, std::string> file_tree(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  // is_regular_file follows links, so a link to a file is listed too, with its target's bytes.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = read_file(entry.path());
  return files;
}

std::map<std::string, std::string> entry_tree(const std::filesystem::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string relative = entry.path().lexically_relative(folder).string();
    // The link check must come first: is_directory follows links and would record a link to a
    // folder as "/".
    if (entry.is_symlink()) entries[relative] = "-> " + std::filesystem::read_symlink(entry.path()).string();
    else if (entry.is_directory()) entries[relative] = "/";
    else entries[relative] = read_file(entry.path());
  }
  return entries;
}

}  // namespace test_support
