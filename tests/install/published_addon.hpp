/*
 * Builds a ready-to-install package around a ZIP made in memory. published_addon packs the files,
 * publishes the archive through the caller's routes, and gives source and download the address it
 * gets back.
 */
#pragma once
// An add-on update as the catalogue offers one: a ZIP of its folder served over loopback, pinned
// by its digest, with one "addon" target.
#include "common/sha256_text.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "model/managed_package.hpp"

#include <string>
#include <utility>
#include <vector>

namespace install_tests {

// The folder name also serves as package id and ZIP name, so different add-ons on the same routes
// need different folders.
inline qm::ManagedPackage published_addon(fake_service::PayloadRoutes& payloads, const std::string& folder,
                                          const std::string& name,
                                          const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<std::pair<std::string, std::string>> entries;
  // Each path gets the folder in front, so new.lua in Through is packed as Through/new.lua.
  for (const auto& [relative, text] : files) entries.emplace_back(folder + "/" + relative, text);
  const std::string zip = fake_service::zip_archive(entries);
  const std::string file_name = folder + ".zip";
  payloads.publish(file_name, zip);
  qm::ManagedPackage package;
  package.id = folder;
  package.name = name;
  package.version = "1.1.0";
  package.source.type = "directZip";
  package.source.url = payloads.address(file_name);
  qm::PackageDownload download;
  download.url = package.source.url;
  download.file_name = file_name;
  // Taken over the same bytes that were published, so the digest matches what is served.
  download.sha256 = qm::sha256_hex(zip);
  download.is_zip = true;
  package.download = download;
  package.install_targets = {{"addon", "", folder, std::nullopt, {}, false}};
  return package;
}

}  // namespace install_tests
