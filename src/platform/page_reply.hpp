#pragma once
// The pending answer to one call of the page. Copies share it; it is answered once, on the main
// thread, from whatever thread the answer comes. It keeps only WebKit's reply handle while the
// command runs: nothing of the message's JavaScript context or values.
#include "shell/held_texts.hpp"

#include <memory>
#include <string>

typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;

namespace qm::platform {

class PageReply {
 public:
  explicit PageReply(WebKitScriptMessageReply* reply);

  // The page's promise resolves with the parsed JSON text (null when it is empty); the long texts
  // the page holds stay behind.
  void succeed(std::string result_json, const shell::HeldTextNames& page_holds = {}) const;
  // The page's promise rejects with the text as a string.
  void fail(std::string error_text) const;

 private:
  struct Pending;
  // Hands the reply text to WebKit on the main thread, once whatever the callers do.
  void send(std::string reply_text) const;
  std::shared_ptr<Pending> pending_;
};

}  // namespace qm::platform
