#include "e2e/support/x_clipboard.hpp"

#include <fstream>

namespace e2e {

XClipboardText::XClipboardText(const std::string& text) {
  const auto file = folder_.path() / "clipboard.txt";
  std::ofstream(file, std::ios::binary) << text;
  // In the foreground, so ending the test ends the owner and the copy with it.
  owner_ = std::make_unique<ChildProcess>(
      "/usr/bin/xclip",
      std::vector<std::string>{"-quiet", "-selection", "clipboard", "-t", "text/plain", "-i", file.string()},
      std::map<std::string, std::string>{}, folder_.path() / "xclip.log");
}

}  // namespace e2e
