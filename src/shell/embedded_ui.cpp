/*
 * Serves the compiled-in page files: a request path is matched to a table entry, the entry's
 * brotli bytes are unpacked, and a MIME type is chosen from the extension. Nothing is cached here,
 * so each decode call does the full work and returns its own string.
 */
#include "shell/embedded_ui.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

namespace qm::shell {

namespace {

const EmbeddedFile* find_exact(std::span<const EmbeddedFile> files, std::string_view path) {
  const auto it = std::find_if(files.begin(), files.end(), [&](const EmbeddedFile& file) { return file.path == path; });
  return it == files.end() ? nullptr : &*it;
}

}  // namespace

const EmbeddedFile* find_embedded_file(std::span<const EmbeddedFile> files, std::string_view request_path) {
  const std::string path(request_path);
  // "/settings" tries "/settings", "/settings.html" and "/settings/index.html" before the index
  // page. A missing script therefore also gets the index page, not null.
  for (const auto& candidate : {path, path + ".html", path + "/index.html", std::string("/index.html")}) {
    if (const auto* file = find_exact(files, candidate)) return file;
  }
  return nullptr;
}

std::string decode_embedded_file(const EmbeddedFile& file) {
  // The owner frees the decoder on every way out, the throws below included.
  const std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) throw std::runtime_error("cannot create a brotli decoder");

  // Decoded straight into the result, which grows as needed: a bounce buffer doubles the time.
  std::string out(std::max<size_t>(file.brotli.size() * 4, 4096), '\0');
  size_t decoded = 0;
  size_t available_in = file.brotli.size();
  auto next_in = reinterpret_cast<const uint8_t*>(file.brotli.data());
  for (;;) {
    // Both are worked out anew each round, since the resize below may move the buffer.
    size_t available_out = out.size() - decoded;
    auto next_out = reinterpret_cast<uint8_t*>(out.data()) + decoded;
    const auto result =
        BrotliDecoderDecompressStream(decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    decoded = out.size() - available_out;
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
      // 1000 compressed bytes start with room for 4096, then 8192, then 16384. The bytes already
      // decoded are kept.
      out.resize(out.size() * 2);
      continue;
    }
    const std::string path(file.path);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0) throw std::runtime_error("embedded file " + path + " has trailing bytes");
      // Cuts off the unused zero bytes at the end.
      out.resize(decoded);
      return out;
    }
    // The whole input was handed over at the start, so a wish for more means it ended early.
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
      throw std::runtime_error("embedded file " + path + " is truncated");
    throw std::runtime_error("embedded file " + path +
                             " is damaged: " + BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get())));
  }
}

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},    {".js", "text/javascript"}, {".css", "text/css"},
      {".woff2", "font/woff2"},  {".woff", "font/woff"},     {".png", "image/png"},
      {".svg", "image/svg+xml"}, {".ico", "image/x-icon"},   {".json", "application/json"},
  };
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  for (const auto& [extension, type] : kTypes) {
    // The name must be longer than the extension: "/assets/.js" has the name ".js" and falls
    // through to the default type. Case counts, so "A.PNG" does too.
    if (name.size() > extension.size() && name.ends_with(extension)) return type;
  }
  return "application/octet-stream";
}

}  // namespace qm::shell
