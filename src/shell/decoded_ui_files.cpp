/*
 * Starts one background task that decodes scripts and stylesheets into a map keyed by path, and
 * answers later requests from that map or by decoding on the spot. The map no longer changes once
 * the task returns it, so callers read it without a lock.
 */
#include "shell/decoded_ui_files.hpp"

#include <exception>

namespace qm::shell {

namespace {

bool decoded_ahead(const EmbeddedFile& file) { return file.path.ends_with(".js") || file.path.ends_with(".css"); }

}  // namespace

DecodedUiFiles::DecodedUiFiles(std::span<const EmbeddedFile> files)
    : files_(files),
      ahead_(std::async(std::launch::async, [files] {
               Decoded decoded;
               for (const EmbeddedFile& file : files) {
                 if (!decoded_ahead(file)) continue;
                 try {
                   // The key views the entry's path text, which must outlive the map.
                   decoded.emplace(file.path, std::make_shared<const std::string>(decode_embedded_file(file)));
                 } catch (const std::exception&) {
                   // Left out: the request for it decodes it again and reports why.
                 }
               }
               return decoded;
             }).share()) {}

std::shared_ptr<const std::string> DecodedUiFiles::bytes_of(const EmbeddedFile& file) const {
  if (decoded_ahead(file)) {
    // Waits for the whole task, not just for this file.
    const Decoded& decoded = ahead_.get();
    if (const auto found = decoded.find(file.path); found != decoded.end()) return found->second;
  }
  return std::make_shared<const std::string>(decode_embedded_file(file));
}

}  // namespace qm::shell
