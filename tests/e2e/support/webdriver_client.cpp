/*
 * Speaks the WebDriver protocol to a WebKitWebDriver process that it starts itself. WebDriver owns
 * the process and the HTTP client, and its command() turns each failure it detects, in transport
 * or from the driver, into a WebDriverError. A WebDriverSession holds a reference to it, so the
 * driver has to outlive the session; it builds its requests on the session path set in its
 * constructor. Waiting is done by polling, both for the driver to come up and for conditions in
 * the page.
 */
#include "e2e/support/webdriver_client.hpp"

#include <glib.h>
#include <httplib.h>

#include <thread>

namespace e2e {

namespace {

// Follows JavaScript's idea of truth: null, false, 0 and the empty string are false, while an
// empty array or object is true, as is the string "0".
bool truthy(const Json& value) {
  if (value.is_null()) return false;
  if (value.is_boolean()) return value.get<bool>();
  if (value.is_number()) return value.get<double>() != 0;
  if (value.is_string()) return !value.get<std::string>().empty();
  return true;
}

std::vector<std::string> driver_arguments(int port, const std::string& target) {
  std::vector<std::string> arguments{"--port=" + std::to_string(port)};
  if (!target.empty()) arguments.push_back("--target=" + target);
  return arguments;
}

}  // namespace

WebDriver::WebDriver(const std::map<std::string, std::string>& environment, const WebDriverOptions& options)
    : environment_(environment) {
  // A port that was free a moment ago may be another program's by the time the driver listens on
  // it; the driver then ends at once, and starts again on another.
  for (int attempt = 0; attempt < 3; ++attempt) {
    port_ = free_loopback_port();
    process_ = std::make_unique<ChildProcess>("/usr/bin/WebKitWebDriver", driver_arguments(port_, options.target),
                                              environment, options.stderr_file);
    http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    http_->set_connection_timeout(std::chrono::seconds(5));
    http_->set_read_timeout(std::chrono::seconds(60));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // A zero wait just asks whether the driver has exited. If it has, the loop ends early and the
    // next attempt takes a new port.
    while (std::chrono::steady_clock::now() < deadline && !process_->wait_for_exit(std::chrono::milliseconds(0))) {
      if (auto status = http_->Get("/status"); status && status->status == 200) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // A driver that is still running after 20 seconds did not lose its port to another program, so
    // a further attempt is not made.
    if (!process_->wait_for_exit(std::chrono::milliseconds(0))) break;
  }
  throw WebDriverError("WebKitWebDriver did not answer on port " + std::to_string(port_));
}

WebDriver::~WebDriver() = default;

Json WebDriver::command(const std::string& method, const std::string& path, const Json& body) {
  // A method other than GET or DELETE goes out as POST, and the body is used by POST alone.
  httplib::Result result = method == "GET"      ? http_->Get(path)
                           : method == "DELETE" ? http_->Delete(path)
                                                : http_->Post(path, body.dump(), "application/json");
  if (!result) throw WebDriverError(method + " " + path + ": " + httplib::to_string(result.error()));
  const Json answer = Json::parse(result->body, nullptr, false);
  if (answer.is_discarded()) throw WebDriverError(method + " " + path + ": not JSON: " + result->body);
  // WebDriver wraps results and errors alike in "value", so it is taken out before the status is
  // looked at. An answer without it yields null.
  const Json value = answer.value("value", Json());
  if (result->status >= 400) {
    throw WebDriverError(method + " " + path + ": " + value.value("error", std::string("error")) + ": " +
                         value.value("message", std::string()));
  }
  return value;
}

WebDriverSession::WebDriverSession(WebDriver& driver, const std::filesystem::path& binary,
                                   const std::vector<std::string>& arguments)
    : driver_(driver) {
  const Json capabilities = {
      {"capabilities",
       {{"alwaysMatch", {{"webkitgtk:browserOptions", {{"binary", binary.string()}, {"args", arguments}}}}}}}};
  const Json created = driver_.command("POST", "/session", capabilities);
  path_ = "/session/" + created.at("sessionId").get<std::string>();
  // The process id is kept for the destructor's wait. The other constructor leaves app_ empty, so
  // an app the test started itself is not waited for.
  app_ = child_running(driver_.pid(), binary);
}

WebDriverSession::WebDriverSession(WebDriver& driver) : driver_(driver) {
  const Json created = driver_.command("POST", "/session", {{"capabilities", Json::object()}});
  path_ = "/session/" + created.at("sessionId").get<std::string>();
}

// The DELETE fails when the app has been killed, and an exception leaving a destructor would end
// the test program, so it is swallowed here.
WebDriverSession::~WebDriverSession() {
  try {
    driver_.command("DELETE", path_);
  } catch (const std::exception&) {
    // The app may already be gone; the driver ends it either way.
  }
  if (app_) wait_until_ended(*app_, std::chrono::seconds(10));
}

std::string WebDriverSession::title() { return driver_.command("GET", path_ + "/title").get<std::string>(); }

std::string WebDriverSession::url() { return driver_.command("GET", path_ + "/url").get<std::string>(); }

Json WebDriverSession::execute(const std::string& script, const Json& arguments) {
  return driver_.command("POST", path_ + "/execute/sync", {{"script", script}, {"args", arguments}});
}

// The driver appends its callback after the caller's arguments: with two arguments they stay at 0
// and 1 and the callback is arguments[2].
Json WebDriverSession::execute_async(const std::string& script, const Json& arguments) {
  return driver_.command("POST", path_ + "/execute/async",
                         {{"script", "const done = arguments[arguments.length - 1];\n" + script}, {"args", arguments}});
}

Json WebDriverSession::wait_for(const std::string& script, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Json value;
  // The script runs at least once, even with a zero timeout. With 250 ms and a quick script it
  // runs at about 0, 100 and 200 ms. On a timeout the last falsy value is returned without a
  // throw, so callers have to test the result.
  do {
    value = execute(script);
    if (truthy(value)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (std::chrono::steady_clock::now() < deadline);
  return value;
}

void WebDriverSession::click(const std::string& css_selector) {
  const Json element =
      driver_.command("POST", path_ + "/element", {{"using", "css selector"}, {"value", css_selector}});
  // The WebDriver standard returns an element reference under this fixed key. A selector without a
  // match has already thrown in command().
  const std::string id = element.at("element-6066-11e4-a52e-4f735466cecf").get<std::string>();
  driver_.command("POST", path_ + "/element/" + id + "/click");
}

// Each key is released before the next goes down: "a", "b" gives a down, a up, b down, b up. A
// modifier in the list is therefore not held for the key after it.
void WebDriverSession::press_keys(const std::vector<std::string>& keys) {
  Json presses = Json::array();
  for (const std::string& key : keys) {
    presses.push_back({{"type", "keyDown"}, {"value", key}});
    presses.push_back({{"type", "keyUp"}, {"value", key}});
  }
  driver_.command("POST", path_ + "/actions",
                  {{"actions", Json::array({{{"type", "key"}, {"id", "keyboard"}, {"actions", presses}}})}});
}

std::string WebDriverSession::screenshot_png() {
  // A screenshot waits for the view's next frame, and a still page painted without the compositor
  // sends none: a speck in the corner keeps frames coming while it is taken, nearly invisible.
  execute(R"(
    const speck = document.createElement("div");
    speck.id = "qm-screenshot-speck";
    speck.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;pointer-events:none;background:#000";
    speck.animate([{opacity: 0}, {opacity: 0.01}], {duration: 100, iterations: Infinity, direction: "alternate"});
    document.documentElement.append(speck);)");
  const std::string encoded = driver_.command("GET", path_ + "/screenshot").get<std::string>();
  execute(R"(document.getElementById("qm-screenshot-speck").remove();)");
  gsize length = 0;
  guchar* bytes = g_base64_decode(encoded.c_str(), &length);
  // The length is passed because PNG data contains zero bytes, at which a plain C string would
  // end. The copy is made before g_free releases GLib's buffer.
  std::string png(reinterpret_cast<const char*>(bytes), length);
  g_free(bytes);
  return png;
}

}  // namespace e2e
