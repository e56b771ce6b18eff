// The page side of the bridge, run in a real JavaScript engine with a stand-in for WebKit's
// message handler that answers with the replies the native side builds.
#include "platform/page_bridge_script.hpp"

#include <gtest/gtest.h>
#include <jsc/jsc.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

using namespace qm::platform;

// The dump adds the quotes and escapes, and the resulting JSON string is also a JavaScript
// literal, so a reply with quotes or newlines can be pasted into a script.
std::string js_string(const std::string& text) { return nlohmann::json(text).dump(); }

class PageBridgeScript : public testing::Test {
protected:
  void SetUp() override {
    context_ = jsc_context_new();
    run(R"(
      var window = globalThis;
      var console = { errors: 0, error() { this.errors++; } };
      var sent = [];
      var nextReply = "";
      window.webkit = { messageHandlers: { quillmarrow: {
        postMessage(text) { sent.push(text); return Promise.resolve(nextReply); } } } };
    )");
    run(page_bridge_script("boss-tool-overlay-imperator-averzian-board-coach"));
  }
  void TearDown() override { g_object_unref(context_); }

  // Runs a script and returns its value as text; pending promise work settles between runs.
  std::string run(const std::string& script) {
    // An exception stays behind in the context rather than reaching the C++ side. It is reported
    // as a test failure and then cleared, or the next run would report it again.
    JSCValue* value = jsc_context_evaluate(context_, script.c_str(), static_cast<gssize>(script.size()));
    if (JSCException* exception = jsc_context_get_exception(context_)) {
      ADD_FAILURE() << jsc_exception_get_message(exception) << " in " << script;
      jsc_context_clear_exception(context_);
    }
    char* text = jsc_value_to_string(value);
    std::string result = text ? text : "";
    g_free(text);
    g_object_unref(value);
    return result;
  }

  // Invokes a command whose native answer is `reply`; returns how the promise settled.
  std::string invoke(const std::string& call, const std::string& reply) {
    // The type of the rejection is part of the text, so a rejected string "no" reads "string no"
    // while an Error would start with "object".
    run("nextReply = " + js_string(reply) + "; var settled = 'pending';" + call +
        ".then(v => settled = 'value ' + JSON.stringify(v), e => settled = typeof e + ' ' + e);");
    // The callbacks run only after the script above has ended, so its own value could not show the
    // outcome; a second run reads it.
    return run("settled");
  }

  JSCContext* context_ = nullptr;
};

TEST_F(PageBridgeScript, InstallsTheGlobalWithTheWindowLabel) {
  EXPECT_EQ(run("typeof window.quillmarrow.invoke + ' ' + typeof window.quillmarrow.listen"), "function function");
  EXPECT_EQ(run("window.quillmarrow.windowLabel"), "boss-tool-overlay-imperator-averzian-board-coach");
  // Freezing keeps page code from replacing `invoke` or `listen`.
  EXPECT_EQ(run("Object.isFrozen(window.quillmarrow)"), "true");
}

TEST_F(PageBridgeScript, InvokeSendsArgumentsAsTextAndSettlesWithTheNativeAnswer) {
  EXPECT_EQ(invoke(R"(quillmarrow.invoke("scan", {retailPath: "/g/_retail_", b: 1, a: 2}))",
                   page_reply_success(R"({"summary":"Scan complete.","z":1,"a":null})")),
            R"(value {"summary":"Scan complete.","z":1,"a":null})");
  PageCall call;
  ASSERT_TRUE(read_page_call(run("sent[0]"), call));
  EXPECT_EQ(call.name, "scan");
  // b stays ahead of a, so the arguments keep the page's key order and are not sorted on the way.
  EXPECT_EQ(call.arguments_json, R"({"retailPath":"/g/_retail_","b":1,"a":2})");

  EXPECT_EQ(invoke(R"(quillmarrow.invoke("auth_cancel_sign_in"))", page_reply_success("null")), "value null");
  // `sent` grows by one with each invoke, so index 1 is the second call. It gave no arguments, and
  // an empty object crosses in their place.
  ASSERT_TRUE(read_page_call(run("sent[1]"), call));
  EXPECT_EQ(call.arguments_json, "{}");

  EXPECT_EQ(invoke(R"(quillmarrow.invoke("nope"))", page_reply_failure("command nope not found")),
            "string command nope not found");
  EXPECT_EQ(invoke(R"(quillmarrow.invoke("x"))", page_reply_failure("line one\n\"quoted\" \u2028 ünïcode")),
            "string line one\n\"quoted\" \u2028 ünïcode");
  // A garbled reply still rejects with a text, never with an error object.
  EXPECT_TRUE(invoke(R"(quillmarrow.invoke("x"))", "not a reply").starts_with("string "));
}

TEST_F(PageBridgeScript, EventsReachTheListenersOfTheirChannelUntilUnlistened) {
  // Two listeners share the finding channel and one of them throws. `stop` arrives through a
  // promise, so it is set only once this script has ended.
  run(R"(
    var seen = [];
    var stop;
    quillmarrow.listen("coach://finding", e => seen.push(e.event + " " + JSON.stringify(e.payload))).then(f => stop = f);
    quillmarrow.listen("coach://activity", e => seen.push("activity"));
    quillmarrow.listen("coach://finding", e => { throw new Error("a faulty listener"); });
  )");
  run(page_event_script("coach://finding", R"({"id":"f1","text":"</script><b>\u2028"})"));
  // Nobody listens on this channel, so `seen` stays at one entry.
  run(page_event_script("app-update://progress", "{}"));
  EXPECT_EQ(run("seen.length"), "1");
  EXPECT_EQ(run("seen[0]"), "coach://finding {\"id\":\"f1\",\"text\":\"</script><b>\u2028\"}");
  EXPECT_EQ(run("console.errors"), "1");  // the faulty listener does not stop the others

  // This removes only the listener that `stop` came from: the next finding adds nothing to `seen`,
  // and the activity event brings it from 1 to 2.
  run("stop()");
  run(page_event_script("coach://finding", "2"));
  run(page_event_script("coach://activity", "null"));
  EXPECT_EQ(run("seen.length"), "2");
  EXPECT_EQ(run("seen[1]"), "activity");
}

// A call must be a JSON object with a string under "name". Plain text, a missing name, a number as
// name and an array all give false. The arguments are JSON text inside a JSON string and come out
// with their key order kept.
TEST(PageBridgeMessages, OnlyNamedCallsAreRead) {
  PageCall call;
  EXPECT_TRUE(read_page_call(R"({"name":"scan","args":"{\"b\":1,\"a\":2}"})", call));
  EXPECT_EQ(call.arguments_json, R"({"b":1,"a":2})");
  EXPECT_FALSE(read_page_call("scan", call));
  EXPECT_FALSE(read_page_call(R"({"args":"{}"})", call));
  EXPECT_FALSE(read_page_call(R"({"name":5})", call));
  EXPECT_FALSE(read_page_call("[]", call));
}

}  // namespace
