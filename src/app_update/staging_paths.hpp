#pragma once
// Where staged installers live: {app data}/Updates/{version segment}/{installer file name}.
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::app_update {

// {app data}/Updates
std::filesystem::path updates_folder();

// {app data}/installer.log: what the last installer the app started wrote. Outside Updates, so
// discarding the staged versions keeps it.
std::filesystem::path installer_log_path();

// The version made safe as one folder name; "unknown" when it is blank or only dots.
std::string app_version_path_segment(std::string_view version);

// The last non-empty path segment of the release address, percent-decoded, when it names a file
// (a "." and something else); else "Quillmarrow-Setup.run".
std::string installer_file_name(std::string_view release_url);

// The release digest as the file's digest is written: trimmed, ASCII lower case.
std::string normalized_digest(std::string_view sha256);

}  // namespace qm::app_update
