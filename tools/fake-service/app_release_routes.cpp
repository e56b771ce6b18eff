/*
 * Serves a release feed and its installer from the fake service, with switches that make either go
 * wrong. The setters and the request handlers share the fields under one mutex, because the server
 * answers on other threads than the one changing the settings. The feed handler builds its record
 * from the published installer, and the download handler copies the settings under the lock, then
 * sends the body without it. A change therefore applies to the next request and not to a download
 * already running.
 */
#include "fake-service/app_release_routes.hpp"

#include "app_update/release_records.hpp"
#include "common/sha256_text.hpp"
#include "json/codec.hpp"

#include <httplib.h>

#include <algorithm>
#include <thread>

namespace fake_service {
AppReleaseRoutes::AppReleaseRoutes(FakeService& service) : service_(service) {
  // Published before the routes are added, so the handlers always find an installer to read.
  publish("0.3.5", "#!/bin/sh\nexit 0\n");

  service.server().Get(kReleaseFeedPath, [this](const httplib::Request&, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    if (fault_ == Fault::not_found) {
      response.status = 404;
      response.set_content("no release here", "text/plain");
      return;
    }
    // The faults are checked before feed_body_, so a body that was set does not hide them.
    if (fault_ == Fault::malformed_json) {
      response.set_content(R"({"version": "0.3.6", "url": )", "application/json");
      return;
    }
    // Calls published_record and not release_json, which would lock the same non-recursive mutex
    // again.
    response.set_content(feed_body_ ? *feed_body_ : published_record(), "application/json");
  });

  service.server().Get(R"(/downloads/([^/]+))", [this](const httplib::Request& request, httplib::Response& response) {
    std::shared_ptr<const std::string> body;
    std::size_t piece;
    std::chrono::milliseconds pause;
    bool announce;
    bool cut_short;
    bool falls_silent;
    {
      std::lock_guard lock(mutex_);
      // Counted before the 404 check, so refused downloads count too.
      ++installer_requests_;
      if (fault_ == Fault::not_found || request.matches[1] != file_name_) {
        response.status = 404;
        response.set_content("no installer here", "text/plain");
        return;
      }
      // Shares ownership of the bytes, so a publish during the download replaces installer_
      // without freeing what is being sent.
      body = installer_;
      piece = piece_bytes_;
      pause = pause_;
      announce = announce_length_;
      cut_short = cut_short_;
      falls_silent = falls_silent_;
    }
    const auto send_piece = [body, piece, pause](std::size_t offset, httplib::DataSink& sink) {
      // The last piece is only what remains: 100000 bytes in pieces of 65536 go out as 65536 and
      // then 34464.
      const std::size_t count = std::min(piece, body->size() - offset);
      if (!sink.write(body->data() + offset, count)) return false;
      if (pause.count() > 0) std::this_thread::sleep_for(pause);
      return true;
    };
    const char* type = "application/octet-stream";
    // Without a length the end must be signalled by done, once the offset reaches the body's size.
    // The cut-short and silent switches have no effect in this form.
    if (!announce) {
      response.set_chunked_content_provider(type, [body, send_piece](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body->size()) {
          sink.done();
          return true;
        }
        return send_piece(offset, sink);
      });
      return;
    }
    // The library calls this again with a growing offset until the announced length has been sent.
    response.set_content_provider(body->size(), type,
                                  [body, send_piece, cut_short, falls_silent, silence = silence_](
                                      std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                    // The offset is compared between pieces, so the piece size
                                    // must be below the body's for either switch to act. With
                                    // 100000 bytes in pieces of 10000, five are sent and the call
                                    // at offset 50000 stops.
                                    const std::size_t half = body->size() / 2;
                                    // Giving up half-way drops the connection.
                                    if (cut_short && offset >= half) return false;
                                    // The provider owns a share of silence_, so the object stays
                                    // alive as long as a response still uses it.
                                    if (falls_silent && offset >= half) return silence->hold();
                                    return send_piece(offset, sink);
                                  });
  });
}

AppReleaseRoutes::~AppReleaseRoutes() { silence_->release(); }

void AppReleaseRoutes::publish(std::string version, std::string installer_bytes, std::string file_name) {
  // One lock covers all three fields, so a feed record cannot pair one release's version with
  // another's digest.
  std::lock_guard lock(mutex_);
  version_ = std::move(version);
  file_name_ = std::move(file_name);
  installer_ = std::make_shared<const std::string>(std::move(installer_bytes));
}

void AppReleaseRoutes::publish_sample(std::optional<std::string> installer_bytes) {
  // One step above the 0.3.5 published by the constructor, so the feed then offers a newer
  // version.
  publish("0.3.6", installer_bytes ? std::move(*installer_bytes)
                                   : "#!/bin/sh\necho \"Quillmarrow sample installer ran with: $*\"\n");
}

void AppReleaseRoutes::set_feed_body(std::string body) {
  std::lock_guard lock(mutex_);
  // Stays in force from then on: a later publish changes the installer but not this body.
  feed_body_ = std::move(body);
}

void AppReleaseRoutes::set_fault(Fault fault) {
  std::lock_guard lock(mutex_);
  fault_ = fault;
}

void AppReleaseRoutes::set_pacing(std::size_t piece_bytes, std::chrono::milliseconds pause) {
  std::lock_guard lock(mutex_);
  // A piece of zero bytes would never move the offset forward, so the smallest is one.
  piece_bytes_ = std::max<std::size_t>(piece_bytes, 1);
  pause_ = pause;
}

void AppReleaseRoutes::set_announce_length(bool announce) {
  std::lock_guard lock(mutex_);
  announce_length_ = announce;
}

void AppReleaseRoutes::set_cut_short(bool cut_short) {
  std::lock_guard lock(mutex_);
  cut_short_ = cut_short;
}

void AppReleaseRoutes::set_falls_silent(bool falls_silent) {
  std::lock_guard lock(mutex_);
  falls_silent_ = falls_silent;
}

std::string AppReleaseRoutes::feed_url() const { return service_.base_url() + kReleaseFeedPath; }

std::string AppReleaseRoutes::installer_url() const {
  std::lock_guard lock(mutex_);
  return service_.base_url() + "/downloads/" + file_name_;
}

std::string AppReleaseRoutes::release_json() const {
  std::lock_guard lock(mutex_);
  return published_record();
}

// Reads the shared fields without locking, so each caller must already hold mutex_. The digest and
// size are worked out from the installer on each call.
std::string AppReleaseRoutes::published_record() const {
  qm::app_update::AppRelease release;
  release.platform = "linux";
  release.version = version_;
  release.url = service_.base_url() + "/downloads/" + file_name_;
  // The wrong digest keeps the 64 hex digits of a real SHA-256, so it is well formed and only its
  // value fails to match.
  release.sha256 = fault_ == Fault::wrong_hash ? std::string(64, '0') : qm::sha256_hex(*installer_);
  release.notes = "Sample release notes.";
  release.published_at = "2026-12-01T12:00:00+00:00";
  release.size_bytes = installer_->size();
  return qm::json::encode(release);
}

int AppReleaseRoutes::installer_requests() const {
  std::lock_guard lock(mutex_);
  return installer_requests_;
}

}  // namespace fake_service
