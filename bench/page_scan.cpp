// `scan` run natively through the dispatcher and called from the app's page through the bridge,
// in turns, on the same toolkit (300 packages, 50 WeakAuras of 100 KB) and game folder (500
// add-ons, 5,000 icons); the page's figure is taken in the page, from the call to the parsed
// answer. First the memory of the app and its WebKit processes over its first 50 scans from the
// page after the start-up.
// Needs a display: run it under scripts/with-test-session.
#include "app/command_dispatcher.hpp"
#include "app/commands/command_registry.hpp"
#include "e2e/support/app_window.hpp"
#include "e2e/support/sample_home.hpp"
#include "fake-service/fake_service.hpp"
#include "fake-service/sample_toolkit.hpp"
#include "fake-service/toolkit_routes.hpp"
#include "json/codec.hpp"
#include "support/large_game_folder.hpp"
#include "support/process_memory.hpp"
#include "support/quiet_services.hpp"
#include "support/temp_dir.hpp"
#include "support/timing.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

using bench::Clock;
using e2e::Json;

constexpr int kAddons = 500;
constexpr int kIcons = 5000;
constexpr std::size_t kPackages = 300;
constexpr std::size_t kWeakAuras = 50;
constexpr std::size_t kImportBytes = 100 * 1024;
constexpr int kWarmup = 3;
constexpr int kPairs = 20;
constexpr int kGrowthScans = 50;

// The resident set of one process in kB.
long rss_kb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) return std::stol(line.substr(6));
  }
  return 0;
}

}  // namespace

int main() {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "needs a display: run it under scripts/with-test-session\n");
    return 1;
  }
  const std::filesystem::path app =
      std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "quillmarrow";
  test_support::TempDir dir;
  const std::filesystem::path retail = test_support::write_large_game_folder(dir, kAddons, kIcons);
  fake_service::FakeService service;
  fake_service::ToolkitRoutes toolkit(service);
  toolkit.set_toolkit(fake_service::large_toolkit(kPackages, kWeakAuras, kImportBytes));
  service.start();

  // The native side: the dispatcher in this process, with its data beside the app's.
  e2e::SampleHome home;
  for (const auto& [name, value] : home.environment(service.base_url())) {
    value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
  }
  setenv("LOCALAPPDATA", (dir.path() / "native-data").c_str(), 1);
  test_support::QuietServices quiet;  // signed out, like the app's empty keyring
  qm::AppState state;
  qm::RunState run;
  const qm::CommandTable table = qm::build_command_table();
  qm::CommandDispatcher dispatcher(table, qm::CommandContext{state, run, quiet.services});
  const std::string arguments = qm::json::encode(qm::json::Value(qm::json::Object{{"retailPath", retail.string()}}));
  std::size_t answer_bytes = 0;
  const auto native_scan_ms = [&] {
    const auto start = Clock::now();
    std::promise<qm::CommandAnswer> answer;
    dispatcher.dispatch({"scan", arguments, [&](qm::CommandAnswer a) { answer.set_value(std::move(a)); }});
    const qm::CommandAnswer done = answer.get_future().get();
    if (!done.success) throw std::runtime_error("native scan failed: " + done.body);
    answer_bytes = done.body.size();
    return bench::ms_since(start);
  };

  // The page side: the real app, past its first run and start-up.
  e2e::WebDriver driver(home.environment(service.base_url()));
  e2e::AppWindow window(driver, app);
  window.skip_first_run();
  const auto page_scan_ms = [&] {
    const Json took = window.session().execute_async(
        "const start = performance.now();"
        "window.quillmarrow.invoke('scan', {retailPath: arguments[0]})"
        "  .then(result => done(result.statuses.length ? performance.now() - start : 'no statuses'),"
        "        error => done('failed: ' + error));",
        Json::array({retail.string()}));
    if (!took.is_number()) throw std::runtime_error("page scan " + took.dump());
    return took.get<double>();
  };

  const std::vector<int> app_processes = bench::descendants_of(driver.pid());
  const int app_pid = app_processes.empty() ? -1 : app_processes.front();
  const long pss_before = bench::pss_kb(bench::descendants_of(driver.pid()));
  const long rss_before = rss_kb(app_pid);
  for (int scan = 0; scan < kGrowthScans; ++scan) page_scan_ms();
  std::this_thread::sleep_for(std::chrono::seconds(2));  // let the page's collector catch up
  const long pss_after = bench::pss_kb(bench::descendants_of(driver.pid()));
  const long rss_after = rss_kb(app_pid);
  std::printf(
      "%d scans from the page: app + WebKit PSS %.1f -> %.1f MB (%+.1f MB), app RSS %.1f -> %.1f MB "
      "(%+.1f MB) (goal <= +30 MB)\n",
      kGrowthScans, pss_before / 1024.0, pss_after / 1024.0, (pss_after - pss_before) / 1024.0, rss_before / 1024.0,
      rss_after / 1024.0, (rss_after - rss_before) / 1024.0);
  for (int pid : bench::descendants_of(driver.pid()))
    std::printf("  %-16s PSS %6.1f MB\n", bench::process_name(pid).c_str(), bench::pss_kb({pid}) / 1024.0);
  std::printf("scan: %zu packages, %zu WeakAuras of %zu KB, %d add-ons, %d icons; %d pairs after %d warm-up\n",
              kPackages, kWeakAuras, kImportBytes / 1024, kAddons, kIcons, kPairs, kWarmup);
  for (int run = 0; run < kWarmup; ++run) {
    native_scan_ms();
    page_scan_ms();
  }
  std::printf("answer %zu KB\n", answer_bytes / 1024);
  // Processor time too, which a busy machine disturbs less than the clock: this process's for the
  // native scan (it also serves the toolkit), and the app's processes' with this one's for the page.
  const std::vector<int> self{getpid()};
  const std::vector<int> app_side = [&] {
    std::vector<int> pids = bench::descendants_of(driver.pid());
    pids.push_back(getpid());
    return pids;
  }();
  std::vector<double> native, page, native_cpu, page_cpu;
  for (int pair = 1; pair <= kPairs; ++pair) {
    double cpu_before = bench::cpu_ms(self);
    native.push_back(native_scan_ms());
    native_cpu.push_back(bench::cpu_ms(self) - cpu_before);
    cpu_before = bench::cpu_ms(app_side);
    page.push_back(page_scan_ms());
    page_cpu.push_back(bench::cpu_ms(app_side) - cpu_before);
    std::printf("pair %2d: native %7.1f ms (cpu %6.0f ms) | page %7.1f ms (cpu %6.0f ms)\n", pair, native.back(),
                native_cpu.back(), page.back(), page_cpu.back());
  }
  std::printf("median: native %.1f ms, page %.1f ms, ratio %.2f (goal <= 1.30)\n", bench::median(native),
              bench::median(page), bench::median(page) / bench::median(native));
  std::printf("median processor time: native %.0f ms, page %.0f ms, ratio %.2f\n", bench::median(native_cpu),
              bench::median(page_cpu), bench::median(page_cpu) / bench::median(native_cpu));

  service.stop();
  return 0;
}
