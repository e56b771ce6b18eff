/*
 * Passes a command to the page's bridge and returns its outcome; a rejected promise also calls
 * `done`, so it arrives as an answer.
 */
#include "e2e/support/page_command.hpp"

namespace e2e {

Json call_page_command(WebDriverSession& session, const std::string& name, const Json& args) {
  return session.execute_async(
      "window.quillmarrow.invoke(arguments[0], arguments[1]).then(value => done({value}), "
      "error => done({error: String(error)}));",
      Json::array({name, args}));
}

}  // namespace e2e
