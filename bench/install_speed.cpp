// Times `install_package` of a 2,000-file add-on ZIP of about 31 MB, end to end through the command
// surface as the page calls it (the scan it opens with, download from the sample service over
// loopback, digest, extraction, placing, index), right after the scan the page runs, against
// `bsdtar -xf` of the same file started as a process of its own. The two alternate, so both see
// the same machine. The page's scan is timed too: it is the share of the opening scan.
#include "app/application.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/large_addon.hpp"
#include "fake-service/payload_routes.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "fake-service/zip_archive.hpp"
#include "support/held_data_folder.hpp"
#include "support/isolated_home.hpp"
#include "support/quiet_services.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "support/timing.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using bench::Clock;

constexpr int kFiles = 2000;
constexpr std::size_t kFileBytes = 20 * 1024;
constexpr int kRuns = 7;

std::string call(qm::CommandSurface& surface, const std::string& name, const std::string& arguments) {
  auto answer = std::make_shared<std::promise<qm::CommandAnswer>>();
  auto future = answer->get_future();
  surface.dispatch({name, arguments, [answer](qm::CommandAnswer a) { answer->set_value(std::move(a)); }});
  return future.get().body;
}

// bsdtar started as the app starts a program: spawned directly and waited for, no shell between.
bool run_bsdtar(const fs::path& archive, const fs::path& into) {
  const std::string archive_text = archive.string(), into_text = into.string();
  std::vector<char*> argv{const_cast<char*>("bsdtar"),
                          const_cast<char*>("-xf"),
                          const_cast<char*>(archive_text.c_str()),
                          const_cast<char*>("-C"),
                          const_cast<char*>(into_text.c_str()),
                          nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "bsdtar", nullptr, nullptr, argv.data(), environ) != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main() {
  test_support::TempDir home;
  test_support::ScopedEnv env;
  fake_service::FakeService service;
  service.start();
  fake_service::ToolkitRoutes toolkit(service);
  fake_service::PayloadRoutes payloads(service);
  test_support::isolate_home(env, home.path())
      .set("QUILLMARROW_TOOLKIT_URL", service.base_url() + fake_service::kToolkitPath);

  const std::string archive = fake_service::zip_archive(
      fake_service::large_addon_entries("QuillmarrowRaid", "1.0.0", kFiles, kFileBytes, true));
  const fs::path archive_file = home.write("QuillmarrowRaid.zip", archive);
  qm::ToolkitSnapshot snapshot = fake_service::sample_toolkit();
  payloads.host_package(snapshot, "QuillmarrowRaid", archive);
  fake_service::sign_toolkit(snapshot);
  toolkit.set_toolkit(std::move(snapshot));

  const fs::path retail = home.path() / "wow/_retail_";
  const fs::path addon = retail / "Interface/AddOns/QuillmarrowRaid";
  fs::create_directories(addon.parent_path());
  test_support::QuietServices quiet;
  auto surface = qm::make_command_surface(quiet.services, test_support::hold_data_folder());
  const std::string args = "{\"packageId\":\"QuillmarrowRaid\",\"retailPath\":\"" + retail.string() + "\"}";
  const std::string scan_args = "{\"retailPath\":\"" + retail.string() + "\"}";

  std::vector<double> fresh, update, bsdtar, scan;
  for (int run = 0; run < kRuns; ++run) {
    fs::remove_all(addon);
    fs::remove_all(home.path() / "appdata/Quillmarrow/Backups");
    auto start = Clock::now();
    call(*surface, "scan", scan_args);
    scan.push_back(bench::ms_since(start));
    start = Clock::now();
    const std::string answer = call(*surface, "install_package", args);
    fresh.push_back(bench::ms_since(start));
    if (answer.find("\"failures\":[]") == std::string::npos) {
      std::fprintf(stderr, "install failed: %s\n", answer.c_str());
      return 1;
    }

    const fs::path into = home.path() / ("bsdtar" + std::to_string(run));
    fs::create_directories(into);
    start = Clock::now();
    if (!run_bsdtar(archive_file, into)) {
      std::printf("bsdtar baseline: not available\n");
      return 0;
    }
    bsdtar.push_back(bench::ms_since(start));
    fs::remove_all(into);

    call(*surface, "scan", scan_args);
    start = Clock::now();
    call(*surface, "install_package", args);
    update.push_back(bench::ms_since(start));
  }
  const double ours = bench::median(fresh), theirs = bench::median(bsdtar);
  std::printf("install_package, %d files, %.1f MB ZIP, median of %d alternating runs:\n", kFiles,
              static_cast<double>(archive.size()) / 1e6, kRuns);
  std::printf("  fresh install   %7.1f ms\n  bsdtar -xf      %7.1f ms\n  ratio           %7.2f x\n", ours, theirs,
              ours / theirs);
  std::printf("  update over the installed copy %7.1f ms (%.2f x bsdtar)\n", bench::median(update),
              bench::median(update) / theirs);
  std::printf("  scan alone (each install opens with one) %7.1f ms\n", bench::median(scan));
  return 0;
}
