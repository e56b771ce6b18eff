#pragma once
// A command called as the page calls it, through the bridge the shell installs before the page
// loads, so nothing waits for the page to render.
#include "e2e/support/webdriver_client.hpp"

#include <string>

namespace e2e {

// Calls `name` with `args` and waits for its answer: {"value": ...}, or {"error": "..."} with the
// failure's text.
Json call_page_command(WebDriverSession& session, const std::string& name, const Json& args);

}  // namespace e2e
