// Installs that survive kill -9: the real app updates a large add-on from the sample service and
// is killed at moments spread over the install (seen on disk as the install reaches them); after
// a restart the folder is whole (old or new, never a mix), the scan says which, a rollback
// restores that operation and no other, and nothing is left in Staging or beside the folder.
//
// QM_CRASH_KILLS=N turns it into a longer campaign of N kills at random depths of the install
// (tools/crash-campaign), which prints its kills and failures instead of stopping at the first.
#include "e2e/support/app_process.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/auth_routes.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/large_addon.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;
using e2e::Json;
using Tree = std::map<std::string, std::string>;

constexpr const char* kAddon = "QuillmarrowRaid";
constexpr const char* kName = "Quillmarrow Raid Tools";
constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 2048;

Tree tree_of(const fs::path& folder) {
  Tree files;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
       it.increment(error))
    if (it->is_regular_file())
      files[it->path().lexically_relative(folder).string()] = test_support::read_file(it->path());
  return files;
}

std::size_t count_entries(const fs::path& folder) {
  std::size_t count = 0;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) ++count;
  return count;
}

// The first entry of `folder` whose name starts with `prefix`.
std::optional<fs::path> entry_starting(const fs::path& folder, const std::string& prefix) {
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    if (it->path().filename().string().starts_with(prefix)) return it->path();
  return std::nullopt;
}

// One moment of the install, seen on disk.
struct Moment {
  std::string name;
  std::function<bool()> reached;
};

class InstallCrash : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (ctest runs inside scripts/with-test-session)";
    service_.start();
    const auto new_entries = fake_service::large_addon_entries(kAddon, "1.0.0", kFiles, kFileBytes);
    const auto old_entries = fake_service::large_addon_entries(kAddon, "0.9.0", kFiles, kFileBytes);
    new_tree_ = fake_service::addon_folder_files(new_entries, kAddon);
    old_tree_ = fake_service::addon_folder_files(old_entries, kAddon);
    // A file only the old copy has: the update keeps it.
    old_tree_["Extra.lua"] = "-- old only\n";
    merged_tree_ = new_tree_;
    merged_tree_["Extra.lua"] = "-- old only\n";

    qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
    payloads_.host_package(snapshot, kAddon, fake_service::zip_archive(new_entries));
    fake_service::sign_toolkit(snapshot);
    toolkit_.set_toolkit(std::move(snapshot));
    driver_ = std::make_unique<e2e::WebDriver>(home_.environment(service_.base_url()));
  }

  fs::path data() const { return home_.path() / "Quillmarrow"; }
  fs::path addons() const { return home_.retail() / "Interface/AddOns"; }
  fs::path binary() const { return e2e::build_dir() / "quillmarrow"; }

  // The game folder with the old copy, and another add-on restored by an earlier operation that a
  // rollback must never reach past the interrupted one to.
  void lay_out_before() {
    fs::remove_all(data() / "Backups");
    fs::remove_all(data() / "Staging");
    fs::remove_all(addons());
    for (const auto& [relative, content] : old_tree_) write(addons() / kAddon / relative, content);
    write(addons() / "ClassColours/ClassColours.toc", "## Version: 1.0.0\n");
    const fs::path other = data() / "Backups/20200101-000000-000-0000/ClassColours";
    write(other / "ClassColours/ClassColours.toc", "## Version: 0.1.0\n");
    write(other / "backup.json", Json({{"packageId", "ClassColours"},
                                       {"packageName", "Class Colours"},
                                       {"records",
                                        {{{"kind", "directory"},
                                          {"originalPath", (addons() / "ClassColours").string()},
                                          {"backupPath", (other / "ClassColours").string()}}}}})
                                     .dump());
  }
  static void write(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }

  std::optional<fs::path> staging_stamp() const { return entry_starting(data() / "Staging" / kAddon, "2"); }
  std::optional<fs::path> journal() const {
    std::error_code error;
    for (fs::directory_iterator it(data() / "Backups", error), end; !error && it != end; it.increment(error))
      if (fs::exists(it->path() / kAddon / "backup.json")) return it->path() / kAddon / "backup.json";
    return std::nullopt;
  }
  bool journal_says(const std::string& state) const {
    const auto file = journal();
    return file && test_support::read_file(*file).find("\"state\": \"" + state + "\"") != std::string::npos;
  }

  // The moments of the suite, from the download to the finished install.
  std::vector<Moment> spread_moments() {
    return {
        {"downloading", [this] { return staging_stamp() && count_entries(*staging_stamp()) > 0; }},
        {"extracting", [this] { return extracted_parts() >= kFiles / 200; }},
        {"journal written", [this] { return journal_says("preparing"); }},
        {"building beside", [this] { return staged_parts() >= kFiles / 200; }},
        {"swapping", [this] { return journal_says("swapping") || !fs::exists(addons() / kAddon); }},
        {"finished", [this] { return journal_says("complete"); }},
    };
  }
  // A random depth: a number of parts extracted or built beside, or a journal state.
  Moment random_moment(std::mt19937& random) {
    const std::size_t parts = std::uniform_int_distribution<std::size_t>(1, kFiles / 100)(random);
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
      case 0:
        return {"extracted " + std::to_string(parts), [this, parts] { return extracted_parts() >= parts; }};
      case 1:
        return {"built " + std::to_string(parts), [this, parts] { return staged_parts() >= parts; }};
      case 2:
        return {"journal written", [this] { return journal_says("preparing"); }};
      default:
        return {"swapping", [this] { return journal_says("swapping") || !fs::exists(addons() / kAddon); }};
    }
  }
  std::size_t extracted_parts() const {
    const auto stamp = staging_stamp();
    return stamp ? count_entries(*stamp / "extracted" / kAddon) : 0;
  }
  std::size_t staged_parts() const {
    const auto staged = entry_starting(addons(), "." + std::string(kAddon) + ".qm-new-");
    return staged ? count_entries(*staged) : 0;
  }

  // Starts the install, kills the app when `moment` is reached (or once the install is done),
  // restarts it and answers what is wrong with what it finds. The restarted app runs the next
  // install, so each kill costs one start.
  std::vector<std::string> kill_at(const Moment& moment, bool& reached) {
    if (!app_) {
      app_.emplace(*driver_, binary());
      app_->skip_first_run();
    }
    lay_out_before();
    const auto pid = e2e::find_process(binary(), "LOCALAPPDATA=" + home_.path().string());
    if (!pid) return {"the app's process was not found"};
    app_->session().execute(
        "window.quillmarrow.invoke('install_package', {packageId: arguments[0], retailPath: arguments[1]});"
        "return true;",
        Json::array({kAddon, home_.retail().string()}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    reached = false;
    while (!(reached = moment.reached()) && !journal_says("complete") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    if (!e2e::kill_hard(*pid)) return {"the app did not end after kill -9"};
    app_.reset();
    app_.emplace(*driver_, binary());
    // Its start-up scan writes into the game folder, which the next round lays out anew.
    app_->wait_for_startup();
    return check_after_restart();
  }

  std::vector<std::string> check_after_restart() {
    std::vector<std::string> problems;
    e2e::AppWindow& app = *app_;
    const Tree now = tree_of(addons() / kAddon);
    const bool is_new = now == merged_tree_;
    if (!is_new && now != old_tree_) problems.push_back("the add-on folder is neither its old nor its new self");
    if (const auto left = entry_starting(addons(), "." + std::string(kAddon) + ".qm-"))
      problems.push_back("left beside the add-on: " + left->filename().string());
    if (const auto stamp = staging_stamp()) problems.push_back("left in Staging: " + stamp->string());

    const Json call = "window.quillmarrow.invoke(arguments[0], arguments[1]).then(done, error => done({error}));";
    const Json args = {{"retailPath", home_.retail().string()}};
    const Json scan = app.session().execute_async(call, Json::array({"scan", args}));
    std::string status = "(not in the scan)";
    for (const Json& row : scan.value("statuses", Json::array()))
      if (row["package"]["id"] == kAddon) status = row["status"];
    if ((status == "Ready") != is_new)
      problems.push_back("the scan calls the " + std::string(is_new ? "new" : "old") + " folder " + status);

    // The install's operation is the latest one once it began to change the game folder; a kill
    // before that leaves the earlier operation of another add-on as the latest, rightly.
    const bool began = journal().has_value();
    const Json rollback = app.session().execute_async(call, Json::array({"rollback_latest", args}));
    const std::string message = rollback.value("message", rollback.dump());
    const bool other_restored =
        test_support::read_file(addons() / "ClassColours/ClassColours.toc") != "## Version: 1.0.0\n";
    if (is_new && (message != "Rolled back " + std::string(kName) + "." || tree_of(addons() / kAddon) != old_tree_))
      problems.push_back("rollback of the new folder answered: " + message);
    if (!is_new && began && (rollback.value("success", true) || other_restored))
      problems.push_back("rollback reached past the interrupted install: " + message);
    if (!began && message != "Rolled back Class Colours.")
      problems.push_back("rollback before the install: " + message);
    if (tree_of(addons() / kAddon) != (is_new ? old_tree_ : now))
      problems.push_back("rollback changed the add-on wrongly");
    return problems;
  }

  fake_service::FakeService service_;
  fake_service::ToolkitRoutes toolkit_{service_};
  fake_service::AuthRoutes auth_{service_};
  fake_service::PayloadRoutes payloads_{service_};
  e2e::SampleHome home_;
  std::unique_ptr<e2e::WebDriver> driver_;
  Tree old_tree_, new_tree_, merged_tree_;
  std::optional<e2e::AppWindow> app_;
};

TEST_F(InstallCrash, AKilledUpdateLeavesTheFolderWholeAndTheAppKnowsWhich) {
  if (const char* campaign = std::getenv("QM_CRASH_KILLS")) {
    const int kills = std::atoi(campaign);
    std::mt19937 random(std::random_device{}());
    int failures = 0;
    for (int kill = 1; kill <= kills; ++kill) {
      const Moment moment = random_moment(random);
      bool reached = false;
      const auto problems = kill_at(moment, reached);
      failures += !problems.empty();
      std::printf("kill %d at %s%s: %s\n", kill, moment.name.c_str(), reached ? "" : " (install done first)",
                  problems.empty() ? "whole" : problems.front().c_str());
    }
    std::printf("kills: %d, failures: %d\n", kills, failures);
    EXPECT_EQ(failures, 0);
    return;
  }
  for (const Moment& moment : spread_moments()) {
    bool reached = false;
    const auto problems = kill_at(moment, reached);
    std::printf("killed %s%s\n", moment.name.c_str(), reached ? "" : " (the install was done first)");
    EXPECT_TRUE(problems.empty()) << moment.name << ": " << testing::PrintToString(problems);
  }
}

}  // namespace
