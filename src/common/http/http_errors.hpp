#pragma once
// The HTTP client's failure texts. Each is a fixed sentence, followed by " for url ({address})"
// when it concerns one request:
//   "builder error", "error sending request", "error following redirect",
//   "HTTP status client error (404 Not Found)", "HTTP status server error (502 Bad Gateway)",
//   "request or response body error", "error decoding response body", "error upgrading connection",
//   "response body larger than 64 MiB" (the limit the request was held to),
//   "request stopped because Quillmarrow is closing" (the app's stop ended it)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm::http {

enum class ErrorKind { builder, request, redirect, status, body, decode, upgrade };

// The text of a failure; `status` is used by `ErrorKind::status` only.
std::string error_text(ErrorKind kind, std::optional<std::string_view> url, int status = 0);

// "response body larger than {limit} for url ({address})".
std::string body_too_large_text(std::uint64_t limit, std::string_view url);

// "request stopped because Quillmarrow is closing for url ({address})": the app's stop ended it.
std::string stopped_text(std::string_view url);

// The reason phrase of a status code ("Not Found"); empty for codes without one.
std::string_view reason_phrase(int status);

}  // namespace qm::http
