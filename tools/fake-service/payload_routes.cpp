/*
 * Serves published files by name and can spoil the download with one fault that holds for the
 * whole service. Files are kept as shared, unchanging strings, so a body still being sent does not
 * depend on the table. The hosting methods also rewrite a toolkit snapshot, giving a package the
 * address and digest of the bytes put here. Signing has to come after that, since it must cover
 * the rewritten snapshot.
 */
#include "fake-service/payload_routes.hpp"

#include "common/sha256_text.hpp"
#include "fake-service/sample_addon_archive.hpp"
#include "fake-service/sample_toolkit.hpp"

#include <httplib.h>

#include <algorithm>

namespace fake_service {

PayloadRoutes::PayloadRoutes(FakeService& service) : service_(service) {
  service.server().Get(R"(/v1/addons/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    // Held while the response is set up, not while the body is sent: the providers below run later
    // and use only what they captured.
    std::lock_guard lock(mutex_);
    ++requests_;
    const auto file = files_.find(request.matches[1].str());
    // The order matters: a server error hides even an unknown name, while the faults after the 404
    // test need a file and may use `file` freely.
    if (fault_ == Fault::server_error) {
      response.status = 500;
      response.set_content("addon store unavailable", "text/plain");
    } else if (fault_ == Fault::not_found || file == files_.end()) {
      response.status = 404;
      response.set_content("no such addon", "text/plain");
    } else if (fault_ == Fault::tampered) {
      response.set_content(*file->second + "tampered", "application/octet-stream");
    } else if (fault_ == Fault::falls_silent) {
      std::shared_ptr<const std::string> bytes = file->second;
      response.set_content_provider(
          bytes->size(), "application/octet-stream",
          [bytes, silence = silence_](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // For 10 bytes the half is 5: the length announced is 10, offset 0 sends at most 5,
            // and the call at offset 5 goes to `hold`.
            const std::size_t half = bytes->size() / 2;
            if (offset >= half) return silence->hold();
            return sink.write(bytes->data() + offset, std::min(length, half - offset));
          });
    } else {
      // Sent from the one shared copy, so a large payload is not copied per request.
      std::shared_ptr<const std::string> bytes = file->second;
      response.set_content_provider(bytes->size(), "application/octet-stream",
                                    [bytes](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                      // Hands over at most 1 MiB (1 << 20 bytes) a call; the
                                      // library calls again with the next offset until the
                                      // announced length is sent.
                                      return sink.write(bytes->data() + offset, std::min<std::size_t>(length, 1 << 20));
                                    });
    }
  });
}

PayloadRoutes::~PayloadRoutes() { silence_->release(); }

void PayloadRoutes::publish(const std::string& file_name, std::string bytes) {
  std::lock_guard lock(mutex_);
  // Publishing a name again swaps the pointer, so a download already under way finishes with the
  // old bytes.
  files_[file_name] = std::make_shared<const std::string>(std::move(bytes));
}

void PayloadRoutes::set_fault(Fault fault) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
}

std::string PayloadRoutes::address(const std::string& file_name) const {
  return service_.base_url() + kPayloadPathPrefix + file_name;
}

int PayloadRoutes::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

namespace {

void point_at(qm::ManagedPackage& package, std::string address, const std::string& bytes) {
  package.source.url = std::move(address);
  package.sha256 = qm::sha256_hex(bytes);
}

}  // namespace

void PayloadRoutes::host_package(qm::ToolkitSnapshot& snapshot, const std::string& package_id, std::string bytes) {
  const std::string file_name = package_id + ".zip";
  // The digest is taken here, before `publish` moves the bytes away. If no package has this id,
  // the bytes are still hosted and the snapshot stays as it was.
  for (qm::ManagedPackage& package : snapshot.packages)
    if (package.id == package_id) point_at(package, address(file_name), bytes);
  publish(file_name, std::move(bytes));
}

void PayloadRoutes::host_server_hosted(qm::ToolkitSnapshot& snapshot) {
  for (qm::ManagedPackage& package : snapshot.packages) {
    if (package.source.type != "serverHosted") continue;
    const std::string file_name = package.id + ".zip";
    std::string bytes = sample_addon_zip(package, package.id + "/");
    point_at(package, address(file_name), bytes);
    publish(file_name, std::move(bytes));
  }
}

void PayloadRoutes::serve_sample_addon(ToolkitRoutes& toolkit) {
  qm::ToolkitSnapshot snapshot = sample_toolkit();
  host_server_hosted(snapshot);
  // Signed only once hosting has changed the addresses and digests, and before the snapshot is
  // moved into the routes.
  sign_toolkit(snapshot);
  toolkit.set_toolkit(std::move(snapshot));
}

}  // namespace fake_service
