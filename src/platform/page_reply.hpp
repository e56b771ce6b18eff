#pragma once
// The pending answer to one call of the page. Copies share it; it is answered once, on the main
// thread, from whatever thread the answer comes.
#include <memory>
#include <string>

typedef struct _WebKitScriptMessageReply WebKitScriptMessageReply;
typedef struct _JSCContext JSCContext;

namespace qm::platform {

class PageReply {
public:
  // The reply value is made in the context of the message it answers.
  PageReply(WebKitScriptMessageReply* reply, JSCContext* context);

  void succeed(std::string result_json) const;
  void fail(std::string error_text) const;

private:
  struct Pending;
  void send(std::string reply_text) const;
  std::shared_ptr<Pending> pending_;
};

}  // namespace qm::platform
