// One Quillmarrow per data folder, with real processes. A second launch that reaches the first
// one's data folder and game folder through a session bus of its own is refused with its
// sentence, before, during and after the first one's update of a large add-on and its acceptance
// of a preset into many accounts, and the first one's work stays whole, its answers matching the
// disk. A second launch on the same session bus hands over: it ends at once and the first window
// comes up. After a kill -9 the next start takes the lock and settles what was left under way.
#include "common/data_folder_lock.hpp"
#include "e2e/support/app_process.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/file_events.hpp"
#include "e2e/support/page_command.hpp"
#include "e2e/support/sample_home.hpp"
#include "e2e/support/x11_windows.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/large_addon.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "json/codec.hpp"
#include "presets/acceptance_state.hpp"
#include "presets/managed_block.hpp"
#include "support/private_session_bus.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>

namespace {

namespace fs = std::filesystem;
using e2e::Json;
using namespace std::chrono_literals;
using Tree = std::map<std::string, std::string>;

constexpr const char* kUpdatedAddon = "QuillmarrowRaid";
constexpr int kUpdateFiles = 4000;
constexpr std::size_t kUpdateFileBytes = 512;
constexpr int kPresetAccounts = 250;
constexpr const char* kPreset = "council-reminders";
constexpr const char* kLaterPreset = "council-reminders-b";
constexpr const char* kReminders = "TimelineReminders.lua";

fs::path binary() { return e2e::build_dir() / "quillmarrow"; }

void write(const fs::path& path, const std::string& content) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << content;
}

// The processes that hold `file` open, found through their descriptors.
std::set<int> processes_holding(const fs::path& file) {
  std::set<int> holders;
  std::error_code error;
  const fs::path wanted = fs::canonical(file, error);
  for (const auto& process : fs::directory_iterator("/proc", error)) {
    const std::string name = process.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::error_code unreadable;
    for (fs::directory_iterator it(process.path() / "fd", unreadable), end; !unreadable && it != end;
         it.increment(unreadable)) {
      std::error_code gone;
      if (fs::read_symlink(it->path(), gone) == wanted) holders.insert(std::stoi(name));
    }
  }
  return holders;
}

// One run of the app under WebDriver. Commands go through the bridge the shell installs before
// the page loads; a started one keeps its answer in the page until the test asks for it.
class RunningApp {
 public:
  RunningApp(e2e::WebDriver& driver, const e2e::SampleHome& home)
      : session_(driver, binary(), {"--automation"}),
        pid_(e2e::find_process(binary(), "LOCALAPPDATA=" + home.path().string()).value_or(-1)) {
    session_.wait_for("return typeof window.quillmarrow === 'object';", 30s);
  }

  int pid() const { return pid_; }

  // Calls a command and waits for its answer: {"value": ...} or {"error": ...}.
  Json call(const std::string& name, const Json& args) { return e2e::call_page_command(session_, name, args); }
  void start(const std::string& name, const Json& args) {
    session_.execute(
        "const [name, args] = arguments; window.qmAnswers = window.qmAnswers || {};"
        "window.quillmarrow.invoke(name, args).then(value => window.qmAnswers[name] = {value},"
        "  error => window.qmAnswers[name] = {error: String(error)}); return true;",
        Json::array({name, args}));
  }
  // The answer of the started command, once it came: {"value": ...} or {"error": ...}.
  Json answer_of(const std::string& name) {
    return session_.wait_for("return (window.qmAnswers || {})[" + Json(name).dump() + "] || null;", 120s);
  }

 private:
  e2e::WebDriverSession session_;
  int pid_;
};

class OneProcessPerDataFolder : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    const auto new_entries = fake_service::large_addon_entries(kUpdatedAddon, "1.0.0", kUpdateFiles, kUpdateFileBytes);
    const auto old_entries = fake_service::large_addon_entries(kUpdatedAddon, "0.9.0", kUpdateFiles, kUpdateFileBytes);
    new_tree_ = fake_service::addon_folder_files(new_entries, kUpdatedAddon);
    for (const auto& [relative, content] : fake_service::addon_folder_files(old_entries, kUpdatedAddon))
      write(addon() / relative, content);

    qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
    payloads_.host_package(snapshot, kUpdatedAddon, fake_service::zip_archive(new_entries));
    qm::PresetDefinition later = snapshot.presets.front();
    later.id = kLaterPreset;
    snapshot.presets.push_back(later);
    fake_service::sign_toolkit(snapshot);
    toolkit_.set_toolkit(std::move(snapshot));

    home_.add_addon("Quillmarrow", "0.3.5");
    home_.add_addon("TimelineReminders", "2.1.0");
    for (int account = 0; account < kPresetAccounts; ++account) {
      const fs::path folder = saved_variables("ACCOUNT" + std::to_string(1000 + account));
      fs::create_directories(folder);
      std::ofstream(folder / kReminders) << "TimelineRemindersDB = {owner = " << account << "}\n";
    }
    // Against a service on loopback the app writes game files only when told to.
    environment_ = home_.environment(service_.base_url());
    environment_["QUILLMARROW_LOCAL_CONFIG_APPLY"] = "1";
    driver_ = std::make_unique<e2e::WebDriver>(environment_);
  }

  fs::path data() const { return home_.path() / "Quillmarrow"; }
  fs::path addon() const { return home_.addon_folder(kUpdatedAddon); }
  fs::path accounts() const { return home_.retail() / "WTF/Account"; }
  fs::path saved_variables(const std::string& account) const { return accounts() / account / "SavedVariables"; }
  Json retail() const { return {{"retailPath", home_.retail().string()}}; }

  // Starts the app on the same data folder and game folder, through a session bus of its own (as
  // from another desktop session), and expects it refused: its sentence naming the first app on
  // the error stream and in a dialog, which the test closes, and a non-zero exit.
  void expect_refused_second_launch(int first, const std::string& when) {
    SCOPED_TRACE(when);
    std::map<std::string, std::string> environment = environment_;
    environment["DBUS_SESSION_BUS_ADDRESS"] = other_session_.address();
    environment["NO_AT_BRIDGE"] = "1";
    const fs::path errors = home_.path() / "second-launch.stderr";
    e2e::ChildProcess second(binary(), {}, environment, errors);
    const std::string line = qm::already_running_text(first) + "\n";
    EXPECT_TRUE(e2e::wait_until([&] { return test_support::read_file(errors).find(line) != std::string::npos; }, 30s))
        << test_support::read_file(errors);
    std::vector<e2e::X11Window> dialog;
    EXPECT_TRUE(e2e::wait_until([&] { return !(dialog = e2e::x11_windows_of(second.pid())).empty(); }, 30s));
    ASSERT_EQ(dialog.size(), 1u) << "one window: the dialog";
    EXPECT_EQ(dialog.front().title, "Quillmarrow");
    e2e::ask_to_close(dialog.front().id);
    EXPECT_EQ(second.wait_for_exit(30s), 1);
  }

  std::size_t accounts_holding(const std::string& preset) const {
    const std::string marker = qm::presets::managed_block_start(preset) + "\n";
    std::size_t holders = 0;
    for (const auto& account : fs::directory_iterator(accounts())) {
      const fs::path file = account.path() / "SavedVariables" / kReminders;
      holders += test_support::read_file(file).find(marker) != std::string::npos;
    }
    return holders;
  }
  qm::presets::AcceptanceState presets_state() const {
    auto state = qm::json::decode<qm::presets::AcceptanceState>(test_support::read_file(data() / "presets-state.json"));
    EXPECT_TRUE(state) << state.error();
    return state ? *state : qm::presets::empty_acceptance_state();
  }
  // Waits until `count` accounts' reminders files have been written since `events` began.
  static bool written(e2e::FileEvents& events, int count) {
    return events.wait_for(e2e::FileEvents::Kind::renamed_in, kReminders, count, 60s);
  }
  void watch_accounts(e2e::FileEvents& events) const {
    for (const auto& account : fs::directory_iterator(accounts())) events.watch(account.path() / "SavedVariables");
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  fake_service::PayloadRoutes payloads_{service_};
  e2e::SampleHome home_;
  test_support::PrivateSessionBus other_session_;
  std::map<std::string, std::string> environment_;
  std::unique_ptr<e2e::WebDriver> driver_;
  Tree new_tree_;
};

TEST_F(OneProcessPerDataFolder, ASecondProcessIsRefusedAndTheFirstOnesWorkStaysWhole) {
  auto first = std::make_unique<RunningApp>(*driver_, home_);
  ASSERT_GT(first->pid(), 0);
  ASSERT_TRUE(first->call("scan", retail()).contains("value"));
  expect_refused_second_launch(first->pid(), "before the update");

  // The update: old and new copies differ in every file, so a mix shows.
  first->start("install_package", {{"packageId", kUpdatedAddon}, {"retailPath", home_.retail().string()}});
  EXPECT_TRUE(e2e::wait_until([&] {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(addon().parent_path(), error))
      if (entry.path().filename().string().starts_with("." + std::string(kUpdatedAddon) + ".qm-new-")) return true;
    return false;
  })) << "the update never began to build the new copy";
  expect_refused_second_launch(first->pid(), "during the update");
  const Json installed = first->answer_of("install_package");
  EXPECT_EQ(installed["value"]["failures"], Json::array()) << installed.dump();
  EXPECT_EQ(installed["value"]["successes"][0]["message"], "\u2068Quillmarrow Raid Tools\u2069 installed.")
      << installed.dump();
  EXPECT_TRUE(test_support::file_tree(addon()) == new_tree_) << "the add-on folder is not its new self";
  // The web view's processes, started while the app held the lock, never got it.
  EXPECT_EQ(processes_holding(data() / qm::kInstanceLockName), std::set<int>{first->pid()});

  e2e::FileEvents acceptance;
  watch_accounts(acceptance);
  first->start("accept_preset", {{"presetId", kPreset}, {"retailPath", home_.retail().string()}});
  EXPECT_TRUE(written(acceptance, kPresetAccounts / 5));
  expect_refused_second_launch(first->pid(), "during the acceptance");
  const Json accepted = first->answer_of("accept_preset");
  ASSERT_TRUE(accepted.contains("value")) << accepted.dump();
  EXPECT_EQ(accepted["value"]["accepted"].size(), 1u) << accepted.dump();
  EXPECT_EQ(accounts_holding(kPreset), static_cast<std::size_t>(kPresetAccounts));
  EXPECT_TRUE(presets_state().accepted.contains(kPreset));

  expect_refused_second_launch(first->pid(), "after both");
  EXPECT_TRUE(test_support::file_tree(addon()) == new_tree_);
  EXPECT_EQ(accounts_holding(kPreset), static_cast<std::size_t>(kPresetAccounts));

  // Killed while it accepts the next preset: the next start takes the lock and undoes that.
  e2e::FileEvents interrupted;
  watch_accounts(interrupted);
  first->start("accept_preset", {{"presetId", kLaterPreset}, {"retailPath", home_.retail().string()}});
  EXPECT_TRUE(written(interrupted, 10));
  ASSERT_TRUE(e2e::kill_hard(first->pid()));
  const bool was_under_way = presets_state().pending_acceptance.has_value();
  first.reset();
  RunningApp next(*driver_, home_);
  EXPECT_EQ(test_support::read_file(data() / qm::kInstanceLockName).substr(0, std::to_string(next.pid()).size() + 1),
            std::to_string(next.pid()) + " ");
  const qm::presets::AcceptanceState state = presets_state();
  EXPECT_FALSE(state.pending_acceptance) << "the interrupted acceptance is still under way";
  const bool later_accepted = state.accepted.contains(kLaterPreset);
  EXPECT_FALSE(was_under_way && later_accepted);
  EXPECT_EQ(accounts_holding(kLaterPreset), later_accepted ? static_cast<std::size_t>(kPresetAccounts) : 0u);
  EXPECT_EQ(accounts_holding(kPreset), static_cast<std::size_t>(kPresetAccounts));
  std::printf("killed %s the acceptance was recorded as done\n", was_under_way ? "before" : "after");
}

TEST(OneProcessPerSession, ASecondLaunchRaisesTheFirstWindowAndEndsTouchingNothing) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
  test_support::PrivateSessionBus session;
  test_support::TempDir home;
  std::map<std::string, std::string> environment{{"LOCALAPPDATA", home.path().string()},
                                                 {"HOME", home.path().string()},
                                                 {"QUILLMARROW_SERVER_URL", "http://127.0.0.1:9"},
                                                 {"DBUS_SESSION_BUS_ADDRESS", session.address()},
                                                 {"NO_AT_BRIDGE", "1"}};
  e2e::ChildProcess first(binary(), {}, environment);
  std::vector<e2e::X11Window> windows;
  ASSERT_TRUE(e2e::wait_until([&] { return !(windows = e2e::x11_windows_of(first.pid())).empty(); }, 60s));
  const unsigned long main = windows.front().id;
  const e2e::CoveringWindow cover;
  ASSERT_EQ(e2e::topmost_window(), cover.id());
  ASSERT_EQ(e2e::focused_window(), cover.id());

  // Its data folder of its own shows whether it touched anything.
  std::map<std::string, std::string> second_environment = environment;
  second_environment["LOCALAPPDATA"] = (home.path() / "second").string();
  e2e::ChildProcess second(binary(), {}, second_environment);
  EXPECT_EQ(second.wait_for_exit(30s), 0);
  EXPECT_TRUE(e2e::wait_until([&] { return e2e::topmost_window() == main && e2e::focused_window() == main; }))
      << "the first window did not come up";
  EXPECT_FALSE(fs::exists(home.path() / "second"));
  EXPECT_EQ(e2e::x11_windows_of(first.pid()).size(), 1u);

  // Still the app it was: closing its window ends it.
  e2e::ask_to_close(main);
  EXPECT_EQ(first.wait_for_exit(30s), 0);
}

}  // namespace
