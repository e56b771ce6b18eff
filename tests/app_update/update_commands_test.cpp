// The four update commands through the real command table and dispatcher: what the page sends
// and gets back, the progress events on the services' sink, and the exit after the hand-off.
#include "support/command_harness.hpp"
#include "update_fixture.hpp"

#include <future>

namespace {

using namespace std::chrono_literals;
using app_update_tests::UpdateTest;

class UpdateCommands : public UpdateTest {
 protected:
  qm::CommandAnswer call(const std::string& name, const std::string& arguments = "{}") {
    return harness.call(name, arguments);
  }

  std::promise<void> exit_requested;
  // The update fixture gave the app its data folder and the release feed's address.
  test_support::CommandHarness harness{
      {.events = &events, .request_exit = [this] { exit_requested.set_value(); }, .own_home = false}};
};

TEST_F(UpdateCommands, ChecksDownloadsInstallsAndExits) {
  releases.publish("0.3.6", "#!/bin/sh\nexit 0\n");
  auto answer = call("check_app_update");
  ASSERT_TRUE(answer.success);
  EXPECT_NE(answer.body.find(R"("updateAvailable":true)"), std::string::npos) << answer.body;

  answer = call("download_app_update");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_TRUE(answer.body.starts_with(R"({"version":"0.3.6","installerPath":")")) << answer.body;
  EXPECT_EQ(events.phases().back(), "staged");

  answer = call("install_app_update", R"({"staged":)" + answer.body + R"(,"mode":"silent"})");
  ASSERT_TRUE(answer.success) << answer.body;
  EXPECT_EQ(answer.body, "null");
  EXPECT_EQ(exit_requested.get_future().wait_for(5s), std::future_status::ready);
}

TEST_F(UpdateCommands, RefusesAStagedRecordWithoutAllItsKeysAndDiscards) {
  auto answer =
      call("install_app_update", R"({"staged":{"version":"0.3.6","installerPath":"/x","sha256":"a","stagedAt":"t"}})");
  EXPECT_FALSE(answer.success);
  EXPECT_TRUE(
      answer.body.starts_with("invalid args `staged` for command `install_app_update`: missing field `sizeBytes`"))
      << answer.body;

  answer = call("install_app_update", "{}");
  EXPECT_EQ(
      answer.body,
      "invalid args `staged` for command `install_app_update`: command install_app_update missing required key staged");

  data.write("Quillmarrow/Updates/0.3.6/Quillmarrow-Setup.run", "x");
  answer = call("cancel_app_update", R"({"version":null})");
  EXPECT_TRUE(answer.success) << answer.body;
  EXPECT_FALSE(std::filesystem::exists(updates()));
}

}  // namespace
