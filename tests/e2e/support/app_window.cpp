/*
 * Drives the app's page by sending it small scripts over one WebDriver session. Clicks, typing and
 * waits go through `wait_for`, which runs a script about every 100 ms until its result is truthy,
 * so an action script does its work and returns true in the same run. Construction opens the
 * session and waits for the first render; `skip_first_run` then reloads the page and waits for the
 * start-up and for the marks to reach the disk. That last check reads the web view's files
 * directly, outside the page.
 */
#include "e2e/support/app_window.hpp"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

namespace {

// The JSON text doubles as a JavaScript literal, so quotes inside a selector or text arrive
// escaped. For the array ["#go"] the script begins with const args = ["#go"]; and the body reads
// args[0].
std::string with_arguments(const Json& args, const std::string& body) {
  return "const args = " + args.dump() + ";\n" + body;
}

// Empty when the app keeps its data in the user's own folder.
std::filesystem::path page_storage_of(const WebDriver& driver) {
  // This looks in the environment the driver holds, not in the test process's own.
  const auto home = driver.environment().find("LOCALAPPDATA");
  if (home == driver.environment().end()) return {};
  return std::filesystem::path(home->second) / "Quillmarrow" / "webview" / "data" / "localstorage";
}

// Whether some file of the page's storage (a database and its write-ahead log) holds all `texts`.
bool stored_on_disk(const std::filesystem::path& folder, const std::vector<std::string>& texts) {
  // A folder that does not exist yet sets `ignored` and gives an empty loop, so the texts count as
  // missing and the caller can poll again.
  std::error_code ignored;
  std::string stored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    std::ifstream file(entry.path(), std::ios::binary);
    // All files are joined before the search, so one key may sit in the database while another is
    // still in its log.
    stored.append(std::istreambuf_iterator<char>(file), {});
  }
  return std::ranges::all_of(texts, [&](const std::string& text) { return stored.find(text) != std::string::npos; });
}

}  // namespace

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  // The sleep comes between checks and the deadline is read after a failed one, so even a zero
  // timeout checks once. With 250 ms the checks fall at about 0, 100, 200 and 300 ms, and the last
  // may still succeed.
  for (const auto deadline = std::chrono::steady_clock::now() + timeout;; std::this_thread::sleep_for(100ms)) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
}

AppWindow::AppWindow(WebDriver& driver, const std::filesystem::path& binary)
    : session_(driver, binary, {"--automation"}), page_storage_(page_storage_of(driver)) {
  // The window may still be loading its page when the session opens.
  for (auto deadline = std::chrono::steady_clock::now() + 30s;; std::this_thread::sleep_for(100ms)) {
    try {
      // The result must be exactly true; a WebDriverError counts as not rendered yet and is
      // retried for up to 30 seconds.
      if (session_.execute(kAppRenderedScript) == true) return;
    } catch (const WebDriverError&) {
    }
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("the page did not render into #root");
  }
}

void AppWindow::skip_first_run() {
  // The marks are set before the reload because the newly loaded page is the one that has to find
  // them.
  session_.execute(
      "localStorage.setItem('qmw.firstrun.complete', '1'); localStorage.setItem('qmw.tour.complete', '1');"
      "location.reload();");
  wait_for_startup();
  wait_until_stored({"qmw.firstrun.complete", "qmw.tour.complete"});
}

void AppWindow::wait_until_stored(const std::vector<std::string>& keys) {
  // Without a known folder no wait could succeed, so this fails at once instead of after 30
  // seconds.
  if (page_storage_.empty()) throw std::runtime_error("reading page storage needs the app's data in LOCALAPPDATA");
  if (!wait_until([&] { return stored_on_disk(page_storage_, keys); }, 30s))
    throw std::runtime_error("page storage in " + page_storage_.string() + " never held " + keys.front() +
                             " and the rest");
}

void AppWindow::wait_for_startup() {
  // The start-up has ended once it has replaced the first status text and nothing is busy.
  wait_for(R"(
    const text = document.querySelector("[data-testid=status-text]");
    return !!document.querySelector("[data-tour=nav-check]") && !!text && text.textContent !== "Starting Quillmarrow…" &&
        !document.querySelector("[data-slot=status-line] [data-pulse]");)",
           Json::array());
}

// `browse` runs on this thread after the click has been made, so the waits below begin only when
// it returns. A tier label "Gold" waits for an account line that reads exactly "Gold access".
void AppWindow::sign_in(const std::string& tier_label, const std::function<void()>& browse) {
  click_text("[aria-label='Sign in to unlock guild tools'] button", "Sign in");
  if (browse) browse();
  wait_for_text(".qmw-account-sub", tier_label + " access");
  // The sign-in ends with the scan it runs for the new viewer.
  wait_for_text("[data-testid=status-text]", "Signed in as", /*partial=*/true);
}

// `body` may run many times, so it must return something falsy until its work is done and must
// bear being repeated. A falsy result at the deadline throws with the script, its arguments and
// the last value.
Json AppWindow::wait_for(const std::string& body, const Json& args, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::string script = with_arguments(args, body);
  for (;; std::this_thread::sleep_for(100ms)) {
    // Fresh for each poll: when the script call throws, the value stays null and counts as not
    // yet.
    Json value;
    try {
      value = session_.execute(script);
    } catch (const WebDriverError&) {
      // A reload in progress; the next poll sees the new page.
    }
    // This mirrors JavaScript's truthiness for JSON values: null, false, 0 and "" keep polling,
    // while an empty array or object ends the wait.
    const bool truthy = !value.is_null() && value != false && value != 0 && value != "";
    if (truthy) return value;
    if (std::chrono::steady_clock::now() > deadline) {
      // The status line is only extra detail for the message, so a failure to read it leaves null
      // and does not hide the timeout.
      Json status;
      try {
        status = session_.execute(
            "const line = document.querySelector('[data-testid=status-text]');"
            "return line ? line.textContent : null;");
      } catch (const WebDriverError&) {
      }
      throw std::runtime_error("timed out waiting for: " + body + "\nwith " + args.dump() + "\nlast seen " +
                               value.dump() + "\nstatus line: " + status.dump());
    }
  }
}

// Finding, scrolling and clicking happen in one script, so the page cannot replace the element
// between the steps.
void AppWindow::click(const std::string& selector) {
  wait_for(R"(
    const element = document.querySelector(args[0]);
    if (!element) return false;
    element.scrollIntoView({block: "center"});
    element.click();
    return true;)",
           {selector});
}

// The trimmed text must match exactly, and disabled matches are passed over, so a button that is
// enabled late is clicked once it is ready.
void AppWindow::click_text(const std::string& selector, const std::string& text) {
  wait_for(R"(
    const [selector, text] = args;
    const hit = [...document.querySelectorAll(selector)].find(e => e.textContent.trim() === text && !e.disabled);
    if (!hit) return false;
    hit.scrollIntoView({block: "center"});
    hit.click();
    return true;)",
           {selector, text});
}

void AppWindow::press_text(const std::string& selector, const std::string& text) {
  // WebDriver's click takes a selector and cannot match by text, so the script tags the chosen
  // element with an attribute. Older tags are removed first; otherwise the click could land on the
  // target of an earlier call.
  wait_for(R"(
    const [selector, text] = args;
    document.querySelectorAll("[data-e2e-target]").forEach(e => e.removeAttribute("data-e2e-target"));
    const hit = [...document.querySelectorAll(selector)].find(e => e.textContent.trim() === text && !e.disabled);
    if (!hit) return false;
    hit.scrollIntoView({block: "center"});
    hit.setAttribute("data-e2e-target", "");
    return true;)",
           {selector, text});
  session_.click("[data-e2e-target]");
}

// React shadows `value` on the element to track what it last saw; a plain assignment would update
// that record and the input event would look like no change. The prototype's own setter avoids
// this, and it has to belong to the element's type, hence the choice between textarea and input.
// The whole text is replaced, not appended to.
void AppWindow::type_into(const std::string& selector, const std::string& text) {
  wait_for(R"(
    const input = document.querySelector(args[0]);
    if (!input) return false;
    const prototype = input instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(prototype, "value").set.call(input, args[1]);
    input.dispatchEvent(new Event("input", {bubbles: true}));
    return true;)",
           {selector, text});
}

// `value` is the option's value attribute, not its label. The event has to bubble because React
// listens at its root, not on the select itself.
void AppWindow::choose(const std::string& selector, const std::string& value) {
  wait_for(R"(
    const select = document.querySelector(args[0]);
    if (!select || select.disabled) return false;
    Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, "value").set.call(select, args[1]);
    select.dispatchEvent(new Event("change", {bubbles: true}));
    return true;)",
           {selector, value});
}

// Reads the page once without waiting; no match gives an empty array.
Json AppWindow::texts(const std::string& selector) {
  return session_.execute("return [...document.querySelectorAll(arguments[0])].map(e => e.textContent.trim());",
                          Json::array({selector}));
}

// Count, order and text must all agree, since both lists are compared as JSON. An empty `expected`
// is met when nothing matches, because `wait_for` takes an empty array as truthy. A timeout does
// not throw here.
Json AppWindow::wait_for_texts(const std::string& selector, const Json& expected, std::chrono::milliseconds timeout) {
  try {
    return wait_for(R"(
      const seen = [...document.querySelectorAll(args[0])].map(e => e.textContent.trim());
      return JSON.stringify(seen) === JSON.stringify(args[1]) ? seen : false;)",
                    {selector, expected}, timeout);
  } catch (const std::runtime_error&) {
    return texts(selector);  // the caller's comparison shows what differs
  }
}

void AppWindow::wait_for_text(const std::string& selector, const std::string& text, bool partial,
                              std::chrono::milliseconds timeout) {
  wait_for(R"(
    const [selector, text, partial] = args;
    return [...document.querySelectorAll(selector)].some(e => {
      const seen = e.textContent.trim();
      return partial ? seen.includes(text) : seen === text;
    });)",
           {selector, text, partial}, timeout);
}

void AppWindow::keep_screenshot(const std::string& name) {
  // Let entry animations settle: wait until no element is animating.
  try {
    // With no animations at all the condition holds at once; otherwise the wait is cut at 3
    // seconds.
    wait_for("return document.getAnimations().every(a => a.playState !== 'running');", Json::array(), 3s);
  } catch (const std::runtime_error&) {
    // A looping animation (a spinner) never ends; the picture is taken anyway.
  }
  const auto artifacts = build_dir() / "test-artifacts";
  std::filesystem::create_directories(artifacts);
  // The temporary stream closes at the end of the statement, so the picture is complete on return.
  // A file of the same name is replaced.
  std::ofstream(artifacts / name, std::ios::binary) << session_.screenshot_png();
}

}  // namespace e2e
