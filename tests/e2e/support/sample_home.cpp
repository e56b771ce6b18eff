/*
 * Lays out a temporary home with a game folder and a default web browser, and describes it to the
 * app through environment variables. The constructor writes the desktop files under data and
 * config, the folders that `environment` names as the XDG directories, so the two must stay in
 * step. The other methods add or read files in the same tree and keep no record of their own.
 */
#include "e2e/support/sample_home.hpp"

#include <fstream>

namespace e2e {

namespace {

constexpr const char* kRetail = ".wine/drive_c/Program Files (x86)/World of Warcraft/_retail_";

}  // namespace

SampleHome::SampleHome() : retail_(home_.path() / kRetail) {
  std::filesystem::create_directories(retail_ / "Interface" / "AddOns");
  home_.write("data/applications/qm-test-browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Test browser\nNoDisplay=true\n"
              "Exec=/usr/bin/curl --silent --location --max-time 20 --output /dev/null %u\n");
  home_.write("config/mimeapps.list",
              "[Default Applications]\nx-scheme-handler/http=qm-test-browser.desktop\n"
              "x-scheme-handler/https=qm-test-browser.desktop\n");
}

std::filesystem::path SampleHome::use_recording_browser() const {
  const std::filesystem::path opened = home_.path() / "opened.txt";
  // This overwrites the same desktop entry, so the defaults in mimeapps.list still point to it. In
  // the command, "sh" fills $0 and the address becomes $1, which keeps the shell from parsing the
  // address as code. The file returned does not exist until a first link is opened.
  home_.write("data/applications/qm-test-browser.desktop",
              "[Desktop Entry]\nType=Application\nName=Test browser\nNoDisplay=true\n"
              "Exec=/bin/sh -c 'echo \"$1\" >> " +
                  opened.string() + "' sh %u\n");
  return opened;
}

std::filesystem::path SampleHome::addon_folder(const std::string& folder) const {
  return retail_ / "Interface" / "AddOns" / folder;
}

void SampleHome::add_addon(const std::string& folder, const std::string& version) const {
  std::filesystem::create_directories(addon_folder(folder));
  // Opening the file truncates it, so a second call with another version acts as an update.
  std::ofstream(addon_folder(folder) / (folder + ".toc"))
      << "## Interface: 110200\n## Title: " << folder << "\n## Version: " << version << "\n"
      << folder << ".lua\n";
}

std::string SampleHome::installed_version(const std::string& folder) const {
  std::ifstream toc(addon_folder(folder) / (folder + ".toc"));
  constexpr std::string_view kVersion = "## Version:";
  for (std::string line; std::getline(toc, line);) {
    if (!line.starts_with(kVersion)) continue;
    // For "## Version: 1.2" the prefix is 11 characters long, the search skips the space at 11,
    // and the text from 12 on is "1.2". A line with nothing but spaces after the colon gives an
    // empty string.
    const auto start = line.find_first_not_of(' ', kVersion.size());
    return start == std::string::npos ? "" : line.substr(start);
  }
  return "";
}

std::vector<std::filesystem::path> SampleHome::app_data_files_named(const std::string& name) const {
  std::vector<std::filesystem::path> found;
  std::error_code error;
  // A missing data folder sets `error` and gives an empty list; an error during the walk ends it
  // with what was found so far.
  for (auto it = std::filesystem::recursive_directory_iterator(home_.path() / "Quillmarrow", error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    if (it->path().filename() == name) found.push_back(it->path());
  }
  return found;
}

std::map<std::string, std::string> SampleHome::environment(const std::string& server_url) const {
  return {
      {"QUILLMARROW_SERVER_URL", server_url},
      {"LOCALAPPDATA", home_.path().string()},
      {"HOME", home_.path().string()},
      {"XDG_DATA_HOME", (home_.path() / "data").string()},
      {"XDG_CONFIG_HOME", (home_.path() / "config").string()},
      {"WINEPREFIX", ""},
      {"WOW_RETAIL_PATH", ""},
  };
}

}  // namespace e2e
