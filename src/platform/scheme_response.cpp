/*
 * Turns a host and path into a complete response: an unknown host or path gives 404, an entry that
 * fails to decode gives 500, and a decoded one gives its bytes with type and headers. These
 * failures are plain-text responses under the same content policy, so the caller handles one kind
 * of result.
 */
#include "platform/scheme_response.hpp"

#include "shell/origin_rules.hpp"

#include <exception>

namespace qm::platform {

namespace {

SchemeResponse failure(int status, std::string reason, std::string message) {
  SchemeResponse response;
  response.status = status;
  response.reason = std::move(reason);
  response.content_type = "text/plain; charset=utf-8";
  response.body = std::make_shared<const std::string>(std::move(message));
  response.headers = {{"Content-Security-Policy", std::string(kContentSecurityPolicy)}};
  return response;
}

}  // namespace

SchemeResponse build_scheme_response(const shell::DecodedUiFiles& files, std::string_view host, std::string_view path) {
  if (host != shell::kAppHost) return failure(404, "Not Found", "unknown host " + std::string(host));
  // An empty path is looked up as "/", so a request with nothing after the host gets the root's
  // entry.
  const shell::EmbeddedFile* file =
      shell::find_embedded_file(files.files(), path.empty() ? std::string_view("/") : path);
  if (!file) return failure(404, "Not Found", "no page for " + std::string(path));
  SchemeResponse response;
  try {
    response.body = files.bytes_of(*file);
  } catch (const std::exception& error) {
    return failure(500, "Internal Server Error", "cannot decode " + std::string(file->path) + ": " + error.what());
  }
  // The status keeps its default of 200.
  response.reason = "OK";
  response.content_type = std::string(shell::mime_type_for(file->path));
  response.headers = {
      {"Content-Security-Policy", std::string(kContentSecurityPolicy)},
      {"Cache-Control", "no-cache"},
      {"X-Content-Type-Options", "nosniff"},
  };
  return response;
}

}  // namespace qm::platform
