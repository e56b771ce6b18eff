#pragma once
// Text on the display's clipboard the way a game under Wine offers a copy (the "text/plain"
// target), held by xclip for as long as the object lives.
#include "e2e/support/child_process.hpp"
#include "support/temp_dir.hpp"

#include <memory>
#include <string>

namespace e2e {

class XClipboardText {
 public:
  explicit XClipboardText(const std::string& text);

 private:
  test_support::TempDir folder_;
  std::unique_ptr<ChildProcess> owner_;
};

}  // namespace e2e
