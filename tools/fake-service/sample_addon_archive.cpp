/*
 * Builds a TOC from a package and zips it beside one Lua file, taking both file names from the
 * package id so that the TOC's last line names the packed Lua file.
 */
#include "fake-service/sample_addon_archive.hpp"

#include "fake-service/zip_archive.hpp"

namespace fake_service {

std::string sample_addon_toc(const qm::ManagedPackage& package) {
  return "## Interface: 110200\n## Title: " + package.name + "\n## Version: " + package.version + "\n\n" + package.id +
         ".lua\n";
}

std::string sample_addon_zip(const qm::ManagedPackage& package, const std::string& folder) {
  return zip_archive({
      {folder + package.id + ".toc", sample_addon_toc(package)},
      {folder + package.id + ".lua", "-- " + package.name + " sample build\n"},
  });
}

}  // namespace fake_service
