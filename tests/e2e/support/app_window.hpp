#pragma once
// The app's main window under WebDriver, driven the way a user drives it: clicks on what the page
// shows, typing into its fields, and waits on what the page shows next. Every wait is on a
// condition in the page; a wait that runs out throws with what the page showed last.
#include "e2e/support/webdriver_client.hpp"
#include "support/source_dir.hpp"

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace e2e {

// True once the app has rendered into the page's root, in place of any view the page prerendered.
inline constexpr const char* kAppRenderedScript =
    "const root = document.getElementById('root');"
    "return !!root && root.childElementCount > 0 && !root.hasAttribute('data-prerendered');";

class AppWindow {
 public:
  // Launches the app under automation and waits until the page has rendered.
  AppWindow(WebDriver& driver, const std::filesystem::path& binary);

  WebDriverSession& session() { return session_; }

  // Marks the first-run setup and the tour as done and reloads, so the page opens on the Raid
  // Check with the folder the app resolves; waits until its start-up has ended and the marks are
  // on disk, so that an app started again later opens the same way.
  void skip_first_run();
  // Waits until the page's start-up (the folder, the viewer and the first scan) has ended.
  void wait_for_startup();
  // Waits until the page storage on disk holds every one of `keys`: the web view writes it a while
  // after it changes, and an app ended before that starts again without them.
  void wait_until_stored(const std::vector<std::string>& keys);

  // Signs in from the banner; the stand-in browser of SampleHome completes the service's login,
  // or `browse` plays the browser once the sign-in has begun. Waits until the sidebar's account
  // line names the tier and the sign-in's scan has ended.
  void sign_in(const std::string& tier_label, const std::function<void()>& browse = {});

  // Polls `body` (a function body that sees `args`) until it returns something truthy.
  Json wait_for(const std::string& body, const Json& args,
                std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Clicks the first element that matches, once there is one.
  void click(const std::string& selector);
  // Clicks the first enabled element of `selector` whose text is `text`, once there is one.
  void click_text(const std::string& selector, const std::string& text);
  // The same through WebDriver's pointer, for controls that act on the press (tabs) rather than
  // on the click event.
  void press_text(const std::string& selector, const std::string& text);
  // Types into a React-controlled field the way its input event reports typing.
  void type_into(const std::string& selector, const std::string& text);

  // Picks an option of a React-controlled select the way a change event reports it.
  void choose(const std::string& selector, const std::string& value);

  // The trimmed texts of every match, in page order.
  Json texts(const std::string& selector);
  // Waits until the texts of `selector` are `expected`, and returns them.
  Json wait_for_texts(const std::string& selector, const Json& expected,
                      std::chrono::milliseconds timeout = std::chrono::seconds(30));
  // Waits until some match of `selector` reads `text` (or contains it, with `partial`).
  void wait_for_text(const std::string& selector, const std::string& text, bool partial = false,
                     std::chrono::milliseconds timeout = std::chrono::seconds(30));

  // Keeps a screenshot in the build folder's test-artifacts.
  void keep_screenshot(const std::string& name);

 private:
  WebDriverSession session_;
  // Where the web view keeps the page's storage, in the app's data folder.
  std::filesystem::path page_storage_;
};

// Polls a condition outside the page (files, processes, the service) until it holds; false when
// the time runs out first.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = std::chrono::seconds(20));

// The folder of the test binary, where the app and the artifacts live.
using test_support::build_dir;

}  // namespace e2e
