#pragma once
// A small WebDriver client for WebKitWebDriver: starts the driver on a free loopback port and
// drives one session of the app.
#include "e2e/support/child_process.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace httplib {
class Client;
}  // namespace httplib

namespace e2e {

using Json = nlohmann::json;

inline constexpr const char* kTabKey = "\uE004";
inline constexpr const char* kEnterKey = "\uE007";
inline constexpr const char* kEscapeKey = "\uE00C";

// A failed WebDriver command, with the driver's error code and message.
class WebDriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WebDriverOptions {
  // "127.0.0.1:{port}": the sessions drive the app already running with its inspector server there
  // (WEBKIT_INSPECTOR_SERVER) rather than apps the driver launches.
  std::string target;
  // Where the standard error of the driver, and of the apps it launches, goes.
  std::optional<std::filesystem::path> stderr_file;
};

class WebDriver {
 public:
  // Starts /usr/bin/WebKitWebDriver; the environment additions reach the browsers it launches.
  explicit WebDriver(const std::map<std::string, std::string>& environment, const WebDriverOptions& options = {});
  ~WebDriver();

  // Sends one command and returns its "value"; throws WebDriverError when it fails.
  Json command(const std::string& method, const std::string& path, const Json& body = Json::object());
  // The driver's process; the browsers it launches run below it.
  int pid() const { return process_->pid(); }
  // What the driver adds to the environment of the browsers it launches.
  const std::map<std::string, std::string>& environment() const { return environment_; }

 private:
  std::map<std::string, std::string> environment_;
  int port_ = 0;
  std::unique_ptr<ChildProcess> process_;
  std::unique_ptr<httplib::Client> http_;
};

class WebDriverSession {
 public:
  // Launches `binary` with `arguments` under automation and opens a session on it.
  WebDriverSession(WebDriver& driver, const std::filesystem::path& binary, const std::vector<std::string>& arguments);
  // Opens a session on the driver's target, the app the test started itself.
  explicit WebDriverSession(WebDriver& driver);
  // Closes the session and waits until the app has ended, so the next start finds its data
  // folder free.
  ~WebDriverSession();
  WebDriverSession(const WebDriverSession&) = delete;
  WebDriverSession& operator=(const WebDriverSession&) = delete;

  std::string title();
  std::string url();
  // Runs a function body in the page and returns its result.
  Json execute(const std::string& script, const Json& arguments = Json::array());
  // Runs a function body that ends by calling `done(result)`; returns that result.
  Json execute_async(const std::string& script, const Json& arguments = Json::array());
  // Polls `script` until it returns something truthy; returns the last value.
  Json wait_for(const std::string& script, std::chrono::milliseconds timeout);
  // Clicks the first element that matches the CSS selector, as the user would.
  void click(const std::string& css_selector);
  // Presses and releases each key in turn on what has focus, as the keyboard does: a character,
  // or one of WebDriver's key codes (kTabKey, kEnterKey, kEscapeKey).
  void press_keys(const std::vector<std::string>& keys);
  // The current window as PNG bytes.
  std::string screenshot_png();

 private:
  WebDriver& driver_;
  std::string path_;        // "/session/{id}"
  std::optional<int> app_;  // the app's process, launched by the driver
};

}  // namespace e2e
