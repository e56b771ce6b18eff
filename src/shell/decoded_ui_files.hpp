#pragma once
// The embedded page files, with the page's scripts and stylesheets decoded on a thread of their own
// from the moment this is made. The first view waits on them, and brotli takes 5 ms or more for
// the script; made as the app starts, they are ready long before the web view asks for them.
#include "shell/embedded_ui.hpp"

#include <future>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace qm::shell {

class DecodedUiFiles {
 public:
  explicit DecodedUiFiles(std::span<const EmbeddedFile> files);

  std::span<const EmbeddedFile> files() const { return files_; }

  // The decoded bytes of one of `files()`, shared rather than copied: the script is 780 KB. An
  // entry that could not be decoded ahead is decoded here, so its error is thrown here.
  std::shared_ptr<const std::string> bytes_of(const EmbeddedFile& file) const;

 private:
  using Decoded = std::map<std::string_view, std::shared_ptr<const std::string>>;
  std::span<const EmbeddedFile> files_;
  std::shared_future<Decoded> ahead_;
};

}  // namespace qm::shell
