/*
 * Builds an add-on in memory as pairs of name and content, and turns such pairs back into the
 * files an install should hold. The generator's state starts from the version and runs on through
 * all the files, so dense text follows the version and changes from line to line. Folder entries
 * come before the files inside them.
 */
#include "fake-service/large_addon.hpp"

#include <cstdint>
#include <filesystem>
#include <functional>

namespace fake_service {

namespace {

// A deterministic token of base-64 characters.
std::string dense_token(std::uint64_t& state, std::size_t length) {
  static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string token;
  for (std::size_t index = 0; index < length; ++index) {
    // One xorshift step per character; the low six bits pick one of the 64 letters. `state` is the
    // caller's, so the next token carries on from here.
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    token += alphabet[state & 63u];
  }
  return token;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> large_addon_entries(const std::string& folder,
                                                                     const std::string& version, int files,
                                                                     std::size_t file_bytes, bool dense) {
  std::uint64_t state = 0x9e3779b97f4a7c15ull ^ std::hash<std::string>{}(version);
  std::vector<std::pair<std::string, std::string>> entries{
      {folder + "/", ""},
      {folder + "/" + folder + ".toc",
       "## Interface: 110200\n## Title: " + folder + "\n## Version: " + version + "\n"}};
  for (int file = 0; file < files; ++file) {
    const std::string part = folder + "/Part" + std::to_string(file / 100) + "/";
    // File 250 goes to Part2, whose folder entry was added at file 200.
    if (file % 100 == 0) entries.emplace_back(part, "");
    std::string text = "-- " + folder + " " + version + " file " + std::to_string(file) + "\n";
    // Varied lines, so the archive compresses as real code does rather than to nothing.
    for (std::size_t line = 0; text.size() < file_bytes; ++line) {
      // The size is checked before a line is added, so a file ends on a whole line, at or just
      // past `file_bytes`.
      if (dense) {
        text += "local d" + std::to_string(line) + " = \"" + dense_token(state, 96) + "\"\n";
      } else {
        text += "local v" + std::to_string(line) + " = CreateFrame(\"Frame\", \"" + version +
                std::to_string(file * 31 + line * 7) + "\", UIParent)\n";
      }
    }
    entries.emplace_back(part + "File" + std::to_string(file) + ".lua", std::move(text));
  }
  return entries;
}

std::map<std::string, std::string> addon_folder_files(const std::vector<std::pair<std::string, std::string>>& entries,
                                                      const std::string& folder) {
  std::map<std::string, std::string> files;
  // With folder "Foo", "Foo/Part0/File3.lua" becomes "Part0/File3.lua"; folder entries are left
  // out.
  for (const auto& [name, content] : entries)
    if (!name.ends_with('/')) files[std::filesystem::path(name).lexically_relative(folder).string()] = content;
  return files;
}

}  // namespace fake_service
