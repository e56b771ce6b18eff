// The page bridge in real web views: answers reach the page parsed once with their member order,
// failures as texts, events reach their listeners, and an answer that comes after its page went
// away (reloaded, navigated, window closed) reaches nothing and leaves the next page working.
#include "platform/display_fixture.hpp"
#include "platform/main_thread.hpp"
#include "platform/page_bridge_script.hpp"

#include <thread>

namespace {

using namespace qm::platform;
using namespace qm::shell;
using platform_test::kOverlay;
using platform_test::window_options;

TEST(PageBridgeMessages, OnlyNamedCallsAreRead) {
  PageCall call;
  EXPECT_TRUE(read_page_call(R"({"name":"scan","args":"{\"b\":1,\"a\":2}"})", call));
  EXPECT_EQ(call.arguments_json, R"({"b":1,"a":2})");
  EXPECT_TRUE(call.held_texts.empty());
  EXPECT_TRUE(read_page_call(R"({"name":"scan","args":"{}","held":["12","x",7,"3"]})", call));
  EXPECT_EQ(call.held_texts, (HeldTextNames{"12", "3"}));
  EXPECT_EQ(call.key, "");
  EXPECT_TRUE(read_page_call(R"({"name":"scan","args":"{}","key":"k1"})", call));
  EXPECT_EQ(call.key, "k1");
  EXPECT_TRUE(read_page_call(R"({"name":"scan","args":"{}","key":7})", call));
  EXPECT_EQ(call.key, "") << "a key that is not a text is none";
  EXPECT_FALSE(read_page_call("scan", call));
  EXPECT_FALSE(read_page_call(R"({"args":"{}"})", call));
  EXPECT_FALSE(read_page_call(R"({"name":5})", call));
  EXPECT_FALSE(read_page_call("[]", call));
}

// Application commands that answer only when the test says so, as a long command does; the name
// "missing" is not one of them.
class HeldCommands final : public qm::CommandSurface {
 public:
  bool dispatch(qm::CommandRequest request) override {
    if (request.name == "missing") return false;
    calls.push_back(std::move(request));
    return true;
  }
  void stop() override {}
  std::vector<qm::CommandRequest> calls;
};

class PageBridgeOnDisplay : public platform_test::DisplayFixture {
 protected:
  std::unique_ptr<qm::CommandSurface> make_commands() override {
    auto commands = std::make_unique<HeldCommands>();
    held_ = commands.get();
    return commands;
  }

  void wait_for_calls(std::size_t count) {
    ASSERT_TRUE(spin_until([&] { return held_->calls.size() >= count; }));
  }

  // Answers held calls from a worker thread, as the command threads do, and waits until the
  // main thread has handed every answer to WebKit: a task queued after them has run.
  void answer_from_worker(const std::vector<std::pair<std::size_t, qm::CommandAnswer>>& answers) {
    bool handed = false;
    std::thread([&] {
      for (const auto& [index, answer] : answers) held_->calls[index].respond(answer);
      run_on_main_thread([&handed] { handed = true; });
    }).join();
    ASSERT_TRUE(spin_until([&] { return handed; }));
  }

  HeldCommands* held_ = nullptr;
};

TEST_F(PageBridgeOnDisplay, AnswersArriveParsedOnceWithTheirMemberOrderAndFailuresAsTexts) {
  open_and_load(window_options(kOverlay));
  EXPECT_EQ(in_page(kOverlay, "return window.quillmarrow.windowLabel + ' ' + Object.isFrozen(window.quillmarrow);"),
            std::string(kOverlay) + " true");

  const std::string big = R"({"toolkit":")" + std::string(5 << 20, 'w') + R"(ü","after":1})";
  struct Case {
    const char* what;
    qm::CommandAnswer answer;
    std::string settled;
  };
  const std::vector<Case> cases = {
      {"a record keeps its member order and its texts",
       {true, "{\"summary\":\"Scan complete.\",\"z\":1,\"a\":null,\"text\":\"</script> \u2028 ünïcode \\\"q\\\"\"}"},
       "value {\"summary\":\"Scan complete.\",\"z\":1,\"a\":null,\"text\":\"</script> \u2028 ünïcode \\\"q\\\"\"}"},
      {"an empty answer is null", {true, ""}, "value null"},
      {"a large answer arrives whole", {true, big}, "value " + big},
      {"a failure is its text", {false, "line one\n\"quoted\" ünïcode"}, "error line one\n\"quoted\" ünïcode"},
      {"an empty failure is still a failure", {false, ""}, "error "},
      {"a failure that is not UTF-8 is still a failure", {false, "bad \xff path"}, "error bad \xEF\xBF\xBD path"},
      {"an answer that is not UTF-8 keeps the rest", {true, "\"bad \xff path\""}, "value \"bad \xEF\xBF\xBD path\""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i)
    start_invoke(kOverlay, "c" + std::to_string(i), "held", "{i: " + std::to_string(i) + ", b: 1, a: 2}");
  wait_for_calls(cases.size());
  EXPECT_EQ(held_->calls[0].name, "held");
  EXPECT_EQ(held_->calls[0].arguments_json, R"({"i":0,"b":1,"a":2})");

  // The answers come back in another order than the calls went out.
  std::vector<std::pair<std::size_t, qm::CommandAnswer>> answers;
  for (std::size_t i = cases.size(); i-- > 0;) answers.emplace_back(i, cases[i].answer);
  answer_from_worker(answers);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string seen = settled(kOverlay, "c" + std::to_string(i));
    EXPECT_TRUE(seen == cases[i].settled) << cases[i].what << ": " << seen.substr(0, 200);
  }

  // An answer the page cannot read and a name the commands do not hold both reject with a text.
  start_invoke(kOverlay, "garbled", "held");
  wait_for_calls(cases.size() + 1);
  answer_from_worker({{cases.size(), {true, "not JSON"}}});
  EXPECT_TRUE(settled(kOverlay, "garbled").starts_with("error ")) << settled(kOverlay, "garbled");
  EXPECT_EQ(invoke(kOverlay, "missing"), "error command missing not found");
}

// Long texts and large values cross once and come back from the page's own copy: every answer
// still arrives as it was sent, member order included, also after the page was reloaded and lost
// its copies, and no answer shares an object with another, however the page changed the last.
TEST_F(PageBridgeOnDisplay, LongTextsThatCrossedOnceArriveTheSameEveryTime) {
  open_and_load(window_options("main"));
  const std::string one = std::string(1 << 20, 'o') + "ünïcode \\\"q\\\" \\n\u2028";
  const std::string two = std::string(5000, 't');
  const std::string answer = R"({"z":")" + one + R"(","__proto__":")" + two + R"(","list":[")" + two +
                             R"(","short",")" + one + R"("],"a":null})";
  const std::string other = R"([{"b":")" + one + R"("},")" + std::string(8000, 'n') + R"("])";
  // Records large together, and an object large only with the long text in it.
  const auto rows = [](const std::string& tag, int count) {
    std::string list = "[";
    for (int i = 0; i < count; ++i)
      list += (i ? "," : "") + std::string(R"({"id":")") + tag + std::to_string(i) +
              R"(","__proto__":{"b":2,"a":[true,null]},"note":"ü \"q\" \\u0000  "})";
    return list + "]";
  };
  const std::string records = R"({"rows":)" + rows("r", 100) + R"(,"inner":{"z":")" + one + R"(","small":)" +
                              rows("s", 30) + R"(,"more":)" + rows("m", 30) + R"(},"n":-1.5e-7})";
  const std::string list = rows("l", 100);  // a whole answer held
  const std::vector<std::string> rounds = {answer,  answer,  other,  records, records, records, "reload",
                                           records, records, answer, list,    list,    list};
  std::size_t calls = 0;
  for (const std::string& sent : rounds) {
    if (sent == "reload") {
      webkit_web_view_evaluate_javascript(windows_->find("main")->view(), "location.reload();", -1, nullptr, nullptr,
                                          nullptr, nullptr, nullptr);
      wait_for_load("main", 2);
      continue;
    }
    // The page changes every member of what it got once it has read it.
    in_page("main",
            "window.calls = window.calls || {};"
            "const scramble = (value) => {"
            "  if (value && typeof value === 'object')"
            "    for (const key of Object.keys(value)) { scramble(value[key]); value[key] = 'changed'; }"
            "};"
            "window.calls.round = window.quillmarrow.invoke('held', {}).then("
            "  value => { const seen = 'value ' + JSON.stringify(value); scramble(value); return seen; },"
            "  error => 'error ' + error);"
            "return 'sent';");
    wait_for_calls(++calls);
    answer_from_worker({{calls - 1, {true, sent}}});
    const std::string seen = settled("main", "round");
    EXPECT_TRUE(seen == "value " + sent) << "round " << calls << ": " << seen.substr(0, 200);
  }
  EXPECT_EQ(in_page("main", "return String(Object.getPrototypeOf(JSON.parse('{}')) === Object.prototype);"), "true");
}

TEST_F(PageBridgeOnDisplay, EventsReachTheListenersOfTheirChannelUntilUnlistened) {
  open_and_load(window_options("main"));
  // A faulty listener first: the others still get the event. Each round ends with a mark event,
  // delivered after the ones before it.
  in_page("main", R"(
    window.seen = [];
    await window.quillmarrow.listen("coach://finding", e => { throw new Error("a faulty listener"); });
    window.stop = await window.quillmarrow.listen("coach://finding",
        e => seen.push(e.event + " " + JSON.stringify(e.payload)));
    await window.quillmarrow.listen("coach://activity", e => seen.push("activity"));
    window.marked = new Promise(resolve => window.quillmarrow.listen("test://mark", resolve));
    return "listening";)");
  events_.emit("coach://finding", "{\"id\":\"f1\",\"text\":\"</script><b>\u2028\"}");
  events_.emit("app-update://progress", "{}");
  events_.emit("test://mark", "1");
  in_page("main", "await window.marked; return 'marked';");
  EXPECT_EQ(in_page("main", "return JSON.stringify(window.seen);"),
            "[\"coach://finding {\\\"id\\\":\\\"f1\\\",\\\"text\\\":\\\"</script><b>\u2028\\\"}\"]");

  in_page("main", R"(
    window.stop();
    window.marked = new Promise(resolve => window.quillmarrow.listen("test://mark", resolve));
    return "unlistened";)");
  events_.emit("coach://finding", "2");
  events_.emit("coach://activity", "null");
  events_.emit("test://mark", "2");
  in_page("main", "await window.marked; return 'marked';");
  EXPECT_EQ(in_page("main", "return JSON.stringify(window.seen.slice(1));"), R"(["activity"])");
}

// Every frame of the view reaches the shell's message handler; only the bridge installed in the
// app's top frame holds the window's key. A frame inside the page (here one of the app's own pages,
// which the page's policy lets in) and a message without the bridge's key get a refusal, and no
// command runs.
TEST_F(PageBridgeOnDisplay, OnlyTheTopFramesBridgeReachesTheCommands) {
  open_and_load(window_options("main"));
  in_page("main", R"(
    const frame = document.createElement("iframe");
    const loaded = new Promise(resolve => frame.onload = resolve);
    frame.src = "/index.html?inner=1";
    document.body.appendChild(frame);
    await loaded;
    window.inner = frame.contentWindow;
    return "framed";)");
  ASSERT_EQ(in_page("main", "return typeof window.inner.webkit.messageHandlers.quillmarrow;"), "object");

  struct Case {
    const char* what;
    const char* handler;  // the frame whose handler is called
    const char* key;      // the key member of the message, as script
  };
  const Case cases[] = {
      {"a subframe without a key", "window.inner", "undefined"},
      {"a subframe with a guessed key", "window.inner", "'0'.repeat(64)"},
      {"a subframe with the top frame's label", "window.inner", "window.quillmarrow.windowLabel"},
      {"the top frame's handler without the bridge", "window", "undefined"},
      {"the top frame's handler with an empty key", "window", "''"},
  };
  std::string forge = "window.forged = [";
  for (const Case& c : cases) {
    forge += std::string(c.handler) +
             ".webkit.messageHandlers.quillmarrow.postMessage(JSON.stringify({name: 'held', args: '{}', held: [], "
             "key: " +
             c.key + "})).then(v => 'resolved ' + v, e => 'rejected ' + e.message),";
  }
  in_page("main", forge + "]; return 'posted';");
  // Messages reach the shell in the order they were posted: once the bridge's own call has arrived,
  // every forged one before it has been read.
  start_invoke("main", "bridge", "held", "{from: 'bridge'}");
  wait_for_calls(1);
  ASSERT_EQ(held_->calls.size(), 1u) << "a forged message ran its command";
  EXPECT_EQ(held_->calls[0].arguments_json, R"({"from":"bridge"})");
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].what);
    EXPECT_EQ(in_page("main", "return await window.forged[" + std::to_string(i) + "];"),
              "rejected !command held not allowed for pages outside the app");
  }
}

struct PageGoneCase {
  const char* name;
  const char* label;  // the window whose page the first call came from
  enum { Reload, Navigate, CloseWindow } how;
};
void PrintTo(const PageGoneCase& gone, std::ostream* out) { *out << gone.name; }

class AnswerAfterThePageWentAway : public PageBridgeOnDisplay, public testing::WithParamInterface<PageGoneCase> {};

TEST_P(AnswerAfterThePageWentAway, ReachesNothingAndTheNextPageWorks) {
  const PageGoneCase& gone = GetParam();
  open_and_load(window_options("main"));
  open_and_load(window_options(kOverlay));
  start_invoke(gone.label, "old", "held");
  wait_for_calls(1);

  WebKitWebView* view = windows_->find(gone.label)->view();
  std::string next_label = gone.label;
  switch (gone.how) {
    case PageGoneCase::Reload:
      webkit_web_view_evaluate_javascript(view, "location.reload();", -1, nullptr, nullptr, nullptr, nullptr, nullptr);
      wait_for_load(gone.label, 2);
      break;
    case PageGoneCase::Navigate:
      webkit_web_view_evaluate_javascript(view, "location.assign('/index.html?next=1');", -1, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
      wait_for_load(gone.label, 2);
      EXPECT_EQ(windows_->find(gone.label)->page_uri(), "app://localhost/index.html?next=1");
      break;
    case PageGoneCase::CloseWindow:
      windows_->find(gone.label)->close();
      ASSERT_TRUE(spin_until([&] { return windows_->labels() == std::vector<std::string>{"main"}; }));
      next_label = "main";
      break;
  }

  // The next page's own call is in flight when the old answer comes.
  start_invoke(next_label, "new", "held");
  wait_for_calls(2);
  answer_from_worker({{0, {true, R"({"from":"the page that went away"})"}}});
  answer_from_worker({{1, {true, R"({"from":"this page"})"}}});
  EXPECT_EQ(settled(next_label, "new"), R"(value {"from":"this page"})");
  EXPECT_TRUE(invoke(next_label, "plugin:window|get_all_windows").starts_with("value [\"main\""));
}

INSTANTIATE_TEST_SUITE_P(Pages, AnswerAfterThePageWentAway,
                         testing::Values(PageGoneCase{"Reloaded", "main", PageGoneCase::Reload},
                                         PageGoneCase{"Navigated", "main", PageGoneCase::Navigate},
                                         PageGoneCase{"WindowClosed", kOverlay, PageGoneCase::CloseWindow}),
                         [](const testing::TestParamInfo<PageGoneCase>& info) { return std::string(info.param.name); });

}  // namespace
