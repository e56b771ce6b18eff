#pragma once
// A user's home for one run of the app: a game folder under the default Wine prefix, and a
// stand-in web browser (the desktop's default handler for web links) that follows the sign-in
// page's redirects back to the app the way a browser would once the user has approved.
#include "support/temp_dir.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace e2e {

class SampleHome {
 public:
  SampleHome();

  const std::filesystem::path& path() const { return home_.path(); }
  // The game's "_retail_" folder.
  const std::filesystem::path& retail() const { return retail_; }
  std::filesystem::path addon_folder(const std::string& folder) const;
  // An installed add-on: its folder with a .toc of that version.
  void add_addon(const std::string& folder, const std::string& version) const;
  // The "## Version:" line of an installed add-on's .toc, empty when it has none.
  std::string installed_version(const std::string& folder) const;

  // Every file of that name the app keeps in its data folder (backups among them).
  std::vector<std::filesystem::path> app_data_files_named(const std::string& name) const;

  // From now on the desktop's browser visits nothing: it records each address it is handed, one
  // a line, in the file returned, for a test that plays the browser itself.
  std::filesystem::path use_recording_browser() const;

  // What the app needs to run here against the service at `server_url`.
  std::map<std::string, std::string> environment(const std::string& server_url) const;

 private:
  test_support::TempDir home_;
  std::filesystem::path retail_;
};

}  // namespace e2e
